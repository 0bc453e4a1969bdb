#pragma once

#include <QTemporaryDir>
#include <string>

// A fresh folder for one test, removed afterwards. Path() ends with '/'.
class TempFolder
{
public:
    std::string Path() const { return m_dir.path().toStdString() + "/"; }
    std::string File(const std::string& name) const { return Path() + name; }
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

private:
    QTemporaryDir m_dir;
};

// Limits the size of the files this process writes, as a full disk would: a write past the limit
// fails (SIGXFSZ is ignored meanwhile, so it does not end the process). Restored on destruction.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long m_oldSoft = 0;
    void (*m_oldHandler)(int) = nullptr;
};
