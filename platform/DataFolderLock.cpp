#include "platform/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The holder's record: "<pid>\n<program>\n".
std::string HolderOf(int fd)
{
    char text[256] = {};
    const ssize_t length = ::pread(fd, text, sizeof text - 1, 0);
    if (length <= 0)
        return "another program";
    const std::string_view record(text, size_t(length));
    const auto firstEnd = record.find('\n');
    const std::string_view pid = record.substr(0, firstEnd);
    std::string_view program = firstEnd == std::string_view::npos ? std::string_view() : record.substr(firstEnd + 1);
    program = program.substr(0, program.find('\n'));
    return std::string(program.empty() ? "another program" : program) + " (process " + std::string(pid) + ")";
}

} // namespace

DataFolderLock::DataFolderLock(std::string directory) : m_directory(std::move(directory)) {}

DataFolderLock::~DataFolderLock()
{
    Unlock();
}

bool DataFolderLock::TryLock(const std::string& program)
{
    if (IsLocked())
        return true;
    m_holder.clear();
    m_error.clear();
    const std::string path = m_directory + FileName;
    // Not inherited by programs this one starts (a browser), which would keep the folder locked. A
    // link is not followed and nothing but a regular file is written: the holder's record would
    // otherwise overwrite whatever the name leads to.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        m_error = "Cannot lock the data folder \"" + m_directory + "\": " +
                  (error == ELOOP ? std::string("\"") + FileName + "\" is a symbolic link" : std::strerror(error)) +
                  ".";
        return false;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        m_error = "Cannot lock the data folder \"" + m_directory + "\": \"" + FileName + "\" is not a regular file.";
        ::close(fd);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK)
            m_holder = HolderOf(fd);
        else
            m_error = "Cannot lock the data folder \"" + m_directory + "\": " + std::strerror(error) + ".";
        ::close(fd);
        return false;
    }
    const std::string record = std::to_string(::getpid()) + "\n" + program + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, record.data(), record.size(), 0) != ssize_t(record.size())) {
        // The lock holds without the record; others are told "another program".
    }
    m_fd = fd;
    return true;
}

void DataFolderLock::Unlock()
{
    if (!IsLocked())
        return;
    // The file stays: removing it could let a third program lock a new file while a second one
    // holds the old one.
    ::close(m_fd);
    m_fd = -1;
}

std::string DataFolderLock::RefusalText() const
{
    if (!m_error.empty())
        return m_error;
    return "The data folder \"" + m_directory + "\" is in use by " + m_holder +
           ". Only one program at a time may change it; try again when that one has ended.";
}
