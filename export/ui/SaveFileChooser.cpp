/*
 * Shows a modal save dialog and returns the first selected path, or nullopt on cancel or an empty
 * selection.
 */
#include "export/ui/SaveFileChooser.h"

#include <QFileDialog>

std::optional<QString> ChooseTextFileToSave(QWidget* parent, const QString& proposedName, const QString& extension)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Used only for a name without an extension: "links" with "csv" comes back as "links.csv".
    dialog.setDefaultSuffix(extension);
    dialog.setNameFilters({QFileDialog::tr("Text Files (*.txt *.csv *.tsv)"), QFileDialog::tr("All Files (*)")});
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}
