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
