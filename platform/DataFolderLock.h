#pragma once

#include <string>

// Makes one program at a time the writer of a data folder: a lock on the file "Brenvale.lock" in
// the folder, which names the holder (program and process ID). The system drops the lock when the
// holder ends, however it ends, so a lock left by a dead process is simply taken over.
class DataFolderLock
{
public:
    static constexpr const char* FileName = "Brenvale.lock";

    // directory ends with '/'.
    explicit DataFolderLock(std::string directory);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock without waiting and records program as its holder. False when another
    // program holds it (Holder says which) or the lock file cannot be opened (Error says why).
    bool TryLock(const std::string& program);
    void Unlock();
    bool IsLocked() const { return m_fd >= 0; }
    // After a refused TryLock: whether another program holds the lock (else the folder could not
    // hold one, for example on read-only media).
    bool HeldByAnother() const { return !m_holder.empty(); }

    // The message for a refused lock: who holds the folder, or why it could not be locked.
    std::string RefusalText() const;

private:
    std::string m_directory;
    int m_fd = -1;
    std::string m_holder; // "brenvale-cli (process 1234)", when another program holds the lock
    std::string m_error;
};
