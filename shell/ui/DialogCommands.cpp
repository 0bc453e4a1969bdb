/*
 * Answers the menu commands that open a dialog or window. HasCommand claims the ids,
 * OnUpdateCommand tells whether they are enabled, and OnCommand passes them to the private
 * methods. The methods that edit something take their input from the frame's context, wait for the
 * dialog, and then change the document or have the crawl controller reload its settings. The
 * export wizard and the summary window are kept between uses, while the other dialogs are built
 * for one use. The document's views learn of a new filter through UpdateAllViews with
 * Hint::ListRebuild.
 */
#include "shell/ui/DialogCommands.h"

#include "engine/CCrawlController.h"
#include "export/ExportWriter.h"
#include "export/TargetFolder.h"
#include "export/ui/CExportWizardSheet.h"
#include "platform/CommandIds.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"
#include "search/SearchTemplates.h"
#include "search/ui/CNewQueryWizardSheet.h"
#include "search/ui/CSearchPropSheet.h"
#include "shell/ui/CAboutDlg.h"
#include "shell/ui/CSettingsPropSheet.h"
#include "shell/ui/DesktopCrawlHost.h"
#include "store/CBrenvaleDoc.h"
#include "store/CFilterSettings.h"
#include "store/CUpdateHint.h"
#include "store/DocumentEdits.h"
#include "views/CQueryListFormView.h"
#include "views/CURLFilterDlg.h"
#include "views/CURLListFormView.h"
#include "views/CURLListView.h"
#include "views/CURLPropertiesDlg.h"
#include "views/URLListModel.h"
#include "widgets/UserGuide.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace
{

// Questions asked while the wait cursor is up show the normal pointer.
class ArrowCursorPrompter : public Prompter
{
public:
    explicit ArrowCursorPrompter(Prompter& prompter) : m_prompter(prompter) {}

    PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                     PromptIcon icon) override
    {
        // Qt stacks override cursors: the arrow covers the wait cursor during the question, and
        // one restore brings the wait cursor back.
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        const PromptAnswer answer = m_prompter.Ask(text, caption, buttons, icon);
        QGuiApplication::restoreOverrideCursor();
        return answer;
    }

private:
    Prompter& m_prompter;
};

} // namespace

DialogCommands::DialogCommands(FrameContext context, const ListFilePaths& lists)
    : m_context(std::move(context)), m_lists(lists)
{
}

// Defined here because destroying the unique_ptr needs the full type of CExportWizardSheet, which
// the header only declares.
DialogCommands::~DialogCommands() = default;

CExportWizardSheet& DialogCommands::ExportWizard()
{
    // The wizard has the unique_ptr as owner and the main window as Qt parent, so it must go
    // before the window deletes its children, or it would be deleted twice.
    if (!m_exportWizard)
        m_exportWizard = std::make_unique<CExportWizardSheet>(&m_context.window);
    return *m_exportWizard;
}

// The ids must match the cases of OnCommand: one listed here alone would be claimed and then do
// nothing, and one handled there alone would not be claimed.
bool DialogCommands::HasCommand(Command id) const
{
    switch (id) {
    case Command::NewSearch:
    case Command::Settings:
    case Command::EditFilter:
    case Command::ExportCurrent:
    case Command::ExportAll:
    case Command::ExportShown:
    case Command::About:
    case Command::UserGuide:
    case Command::SearchProperties:
    case Command::URLProperties:
    case Command::PropertiesOfActiveView:
    case Command::ViewSummary:
        return true;
    default:
        return false;
    }
}

void DialogCommands::OnCommand(Command id)
{
    switch (id) {
    case Command::NewSearch:
        NewSearch();
        break;
    case Command::Settings:
        Settings();
        break;
    case Command::EditFilter:
        EditFilter();
        break;
    case Command::ExportCurrent:
    case Command::ExportAll:
        Export(id == Command::ExportAll);
        break;
    case Command::ExportShown:
        Export(false, true);
        break;
    case Command::About:
        About();
        break;
    case Command::UserGuide:
        OpenUserGuide(m_context.prompter);
        break;
    case Command::SearchProperties:
        SearchProperties();
        break;
    case Command::URLProperties:
        URLProperties();
        break;
    case Command::ViewSummary:
        ShowSummary();
        break;
    case Command::PropertiesOfActiveView:
        if (m_context.activeView == m_context.searchTree)
            SearchProperties();
        else
            URLProperties();
        break;
    default:
        break;
    }
}

// Settles enabled and checked here for the commands that depend on an active search or a
// selection, and for About and UserGuide, which are enabled at all times. The others listed in
// HasCommand, such as NewSearch and Settings, go to FrameState, which is given the crawl and the
// active search.
bool DialogCommands::OnUpdateCommand(CommandState& state)
{
    const CBrenvaleDoc& doc = m_context.document;
    switch (state.id) {
    case Command::ExportCurrent:
    case Command::ExportAll:
    case Command::ViewSummary:
        state.enabled = doc.GetActiveSearch() != nullptr;
        state.checked = false;
        return true;
    case Command::ExportShown:
        state.enabled = doc.GetActiveSearch() != nullptr && m_context.urlList && m_context.urlList->ItemCount() > 0;
        state.checked = false;
        return true;
    case Command::About:
    case Command::UserGuide:
        state.enabled = true;
        state.checked = false;
        return true;
    case Command::SearchProperties:
        state.enabled = SelectedSearch() != nullptr;
        state.checked = false;
        return true;
    case Command::URLProperties:
        state.enabled = SelectedRecord() != nullptr;
        state.checked = false;
        return true;
    case Command::PropertiesOfActiveView:
        // The same choice as in OnCommand, so that the entry is enabled just when the method it
        // would run finds something selected.
        state.enabled =
            m_context.activeView == m_context.searchTree ? SelectedSearch() != nullptr : SelectedRecord() != nullptr;
        state.checked = false;
        return true;
    default:
        return CommandStates::FrameState(state, m_context.crawl(), doc.GetActiveSearch());
    }
}

CQueryItem* DialogCommands::SelectedSearch() const
{
    CQueryListFormView* tree = m_context.searchTree;
    return tree ? tree->SelectedSearch() : nullptr;
}

CURLItem* DialogCommands::SelectedRecord() const
{
    // The second test matters when both pointers are null, since they compare equal then.
    if (m_context.activeView == m_context.urlTree && m_context.urlTree)
        return m_context.urlTree->SelectedRecord();
    if (m_context.activeView == m_context.urlList && m_context.urlList) {
        const std::vector<int> rows = m_context.urlList->SelectedRows();
        // With several rows selected, the first one returned counts.
        return rows.empty() ? nullptr : m_context.urlList->Model()->RecordAt(rows.front());
    }
    return nullptr;
}

void DialogCommands::NewSearch()
{
    const int httpsBefore = m_context.settings.Get(Settings::AllowHTTPS);
    CNewQueryWizardSheet wizard(ReadSearchHosts(m_context.settings), m_context.settings, m_context.prompter,
                                &m_context.window);
    const bool finished = wizard.exec() == QDialog::Accepted;
    // Comes before the test for a cancelled wizard, because the https setting can have changed
    // even when no search is added.
    ApplyHttpsTurnedOn(httpsBefore);
    if (!finished)
        return;
    m_context.document.AddSearch(wizard.Results());
}

void DialogCommands::ApplyHttpsTurnedOn(int httpsBefore)
{
    // The search dialogs' https question may have turned the setting on.
    if (m_context.settings.Get(Settings::AllowHTTPS) == httpsBefore)
        return;
    if (CCrawlController* controller = m_context.controller.get())
        controller->ReloadSettings();
}

void DialogCommands::Settings()
{
    CSettingsPropSheet sheet(m_context.settings, m_lists, m_context.prompter, &m_context.window);
    if (sheet.exec() != QDialog::Accepted)
        return;
    // By now OK has written the pages to the store, so the controller can read the new values;
    // without a controller there is nothing to tell.
    if (CCrawlController* controller = m_context.controller.get())
        controller->ReloadSettings();
}

void DialogCommands::EditFilter()
{
    CURLFilterDlg dialog(m_context.settings, m_lists, m_context.prompter, &m_context.window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CBrenvaleDoc& doc = m_context.document;
    // The rules are read back from the settings and the list files, not taken from the dialog, and
    // the filter is switched on even if it was off before.
    doc.SetFilter(CFilterSettings::Read(m_context.settings, m_lists, m_context.prompter));
    doc.EnableFilter();
    doc.UpdateAllViews(nullptr, Hint::ListRebuild);
}

void DialogCommands::ShowSummary()
{
    // The QPointer turns null when the window is deleted, and the next call then builds a new one;
    // a window merely hidden is shown again.
    if (!m_summary) {
        m_summary = new SummaryWindow(m_context.document, &m_context.window);
        // The summary window is also the context object, so the connection ends with it. The
        // lambda uses this object, which must still exist when a bar is clicked.
        QObject::connect(m_summary, &SummaryWindow::filterRequested, m_summary,
                         [this](SummaryWindow::Problem problem) { ShowRecordsWithProblem(problem); });
    }
    m_summary->show();
    m_summary->raise();
    m_summary->activateWindow();
}

void DialogCommands::ShowRecordsWithProblem(SummaryWindow::Problem problem)
{
    // The display filter shows the records with that kind of problem, switched on for this session;
    // the stored rules stay as the user set them.
    CBrenvaleDoc& doc = m_context.document;
    // A copy of the current rules in which only m_problem is replaced: after Broken, a click on
    // Redirects asks for redirects alone, with the other rules still in force.
    CFilterSettings rules = doc.GetFilter();
    switch (problem) {
    case SummaryWindow::Problem::Broken:
        rules.m_problem = RecordProblem::Broken;
        break;
    case SummaryWindow::Problem::NoAnswer:
        rules.m_problem = RecordProblem::NoAnswer;
        break;
    case SummaryWindow::Problem::Redirects:
        rules.m_problem = RecordProblem::Redirects;
        break;
    }
    doc.SetFilter(rules);
    doc.EnableFilter();
    doc.UpdateAllViews(nullptr, Hint::ListRebuild);
}

QString DialogCommands::ExportFolder() const
{
    if (!m_lastExportFolder.isEmpty())
        return m_lastExportFolder;
    // Never the working directory, which for a program started from a menu is $HOME or "/"; nor a
    // Documents folder the home does not have (usual under a plain window manager).
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Proposes a file name, lets the wizard call write on Finish, and after a written file remembers
// its folder and offers to open it. A run that ends without a file leaves the remembered folder as
// it was.
void DialogCommands::Export(bool allSearches, bool shownOnly)
{
    CBrenvaleDoc& doc = m_context.document;
    CExportWizardSheet& wizard = ExportWizard();
    const QDir folder(ExportFolder());
    wizard.SetFileName(
        folder.filePath(QString::fromStdString(ExportWriter::DefaultFileName(doc, allSearches))).toStdString());
    // Written on Finish, so that a name that cannot be written is changed in the open wizard.
    ExportChoices choices;
    // The lambda holds choices by reference, so after Run it contains the values of the last
    // attempt. Only a return of true stands for a written file.
    const auto write = [&] {
        choices = wizard.Choices(allSearches);
        // A bare name typed into the box goes into the proposed folder too.
        const QString chosen = QString::fromStdString(choices.fileName);
        // With the folder /data/out, sites becomes /data/out/sites, while /tmp/sites is kept.
        if (QFileInfo(chosen).isRelative())
            choices.fileName = folder.filePath(chosen).toStdString();
        if (!PrepareTargetFolder(choices.fileName, m_context.prompter))
            return false;
        std::vector<const CURLItem*> shown;
        // The pointers are copied in the list's order. If there is no list, shown stays empty but
        // is still passed on, unlike the null pointer for the other exports.
        if (shownOnly && m_context.urlList)
            shown.assign(m_context.urlList->Model()->Records().begin(), m_context.urlList->Model()->Records().end());
        ArrowCursorPrompter prompter(m_context.prompter);
        // Set after PrepareTargetFolder, which gets the plain prompter and so has to run while the
        // normal pointer is up.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const ExportResult result = ExportWriter::Export(doc, choices, prompter, shownOnly ? &shown : nullptr);
        QGuiApplication::restoreOverrideCursor();
        // One of the program's own files, or an existing file not to be replaced: the command ends
        // with nothing written. A file that could not be written waits for another name.
        if (result == ExportResult::Refused || result == ExportResult::Declined)
            wizard.reject();
        return result == ExportResult::Written;
    };
    if (wizard.Run(write) != QDialog::Accepted)
        return;
    const QFileInfo written(QString::fromStdString(choices.fileName));
    m_lastExportFolder = written.absolutePath();
    // The order of the && matters: the file is opened only after Yes, and the warning appears only
    // if opening failed.
    if (m_context.prompter.Ask(ExportWriter::CompletedQuestion(written.absoluteFilePath().toStdString()), "Brenvale",
                               PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::Yes &&
        !QDesktopServices::openUrl(QUrl::fromLocalFile(written.absoluteFilePath())))
        m_context.prompter.Ask("The file could not be opened:\n\n" + written.absoluteFilePath().toStdString() +
                                   "\n\nNo program of this desktop opens files of its kind; open it from your file "
                                   "manager or choose a program for it there.",
                               "Brenvale", PromptButtons::Ok, PromptIcon::Warning);
}

void DialogCommands::About()
{
    CAboutDlg about(m_context.prompter, &m_context.window);
    about.exec();
}

void DialogCommands::SearchProperties()
{
    CQueryItem* search = SelectedSearch();
    if (!search)
        return;
    const int httpsBefore = m_context.settings.Get(Settings::AllowHTTPS);
    CSearchPropSheet sheet(m_context.settings, m_context.prompter, &m_context.window);
    const std::optional<SearchFields> fields = sheet.EditSearch(*search);
    // As in NewSearch, this comes before the test of the result, so a cancelled sheet still passes
    // on the https change.
    ApplyHttpsTurnedOn(httpsBefore);
    if (fields)
        DocumentEdits(m_context.document).ApplySearchFields(*search, *fields);
}

void DialogCommands::URLProperties()
{
    CURLItem* record = SelectedRecord();
    if (!record)
        return;
    CURLPropertiesDlg dialog(m_context.prompter, &m_context.window);
    dialog.SetHttpsAllowed(m_context.settings.Get(Settings::AllowHTTPS) != 0);
    if (const CQueryItem* search = m_context.document.GetActiveSearch())
        dialog.SetLinkedFrom(LinkRowsOf(*search, {record, false}));
    const std::optional<URLFields> fields = dialog.Run(*record);
    // The jump does not depend on fields: a page chosen in the dialog is selected even if no edits
    // are returned.
    if (dialog.ChosenPage() && m_context.urlList)
        m_context.urlList->SelectRecord(dialog.ChosenPage());
    if (!fields)
        return;
    DocumentEdits(m_context.document).ApplyURLFields(*record, *fields);
    m_context.window.update();
    // Item views paint their rows on the viewport, so that is the widget to update.
    if (m_context.urlList)
        m_context.urlList->viewport()->update();
}
