#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Asks for the path of a file to write, proposing a name; nullopt when the user cancels. The
// export wizard takes one so that tests can answer in advance.
using SaveFileChooser = std::function<std::optional<QString>(QWidget* parent, const QString& proposedName)>;

// The desktop's save dialog for text files (".txt" added when no extension is typed). It does not
// ask about replacing a file: the export asks that itself.
std::optional<QString> ChooseTextFileToSave(QWidget* parent, const QString& proposedName);
