/*
 * Finds the folder a file name points into and tells three cases apart: it is there, something
 * else has its name, or it is missing. Only the last leads to a question and to creating it.
 */
#include "export/TargetFolder.h"

#include "platform/Prompter.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

bool PrepareTargetFolder(const std::string& fileName, Prompter& prompter)
{
    constexpr const char* Caption = "Brenvale";
    // A bare name such as "out.txt" gives the working folder.
    const QString folder = QFileInfo(QString::fromStdString(fileName)).absolutePath();
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    const std::string shown = folder.toStdString();
    if (info.exists()) {
        prompter.Ask("Cannot write into \"" + shown + "\": it is not a folder.", Caption, PromptButtons::Ok,
                     PromptIcon::Error);
        return false;
    }
    if (prompter.Ask("The folder \"" + shown + "\" does not exist. Create it?", Caption, PromptButtons::YesNo,
                     PromptIcon::Question) != PromptAnswer::Yes)
        return false;
    // QDir::mkpath would not say why it failed.
    std::error_code error;
    // encodeName gives the path in the file system's own encoding. The error_code overload reports
    // a failure instead of throwing.
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error) {
        prompter.Ask("Cannot create the folder \"" + shown + "\": " + error.message() + ".", Caption, PromptButtons::Ok,
                     PromptIcon::Error);
        return false;
    }
    return true;
}
