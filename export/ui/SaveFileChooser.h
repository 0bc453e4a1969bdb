#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Asks for the path of a file to write, proposing a name and the extension a name typed without
// one gets; nullopt when the user cancels. The export wizard takes one so that tests can answer in
// advance.
using SaveFileChooser =
    std::function<std::optional<QString>(QWidget* parent, const QString& proposedName, const QString& extension)>;

// The desktop's save dialog for text files. It does not ask about replacing a file: the export asks
// that itself.
std::optional<QString> ChooseTextFileToSave(QWidget* parent, const QString& proposedName, const QString& extension);
