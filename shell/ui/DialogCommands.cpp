#include "shell/ui/DialogCommands.h"

#include "engine/CCrawlController.h"
#include "export/ExportWriter.h"
#include "export/ui/CExportWizardSheet.h"
#include "platform/CommandIds.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"
#include "search/SearchTemplates.h"
#include "search/ui/CNewQueryWizardSheet.h"
#include "search/ui/CSearchPropSheet.h"
#include "shell/ui/CAboutDlg.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/CSettingsPropSheet.h"
#include "shell/ui/DesktopCrawlHost.h"
#include "store/CBrenvaleDoc.h"
#include "store/CFilterSettings.h"
#include "store/CUpdateHint.h"
#include "views/CQueryListFormView.h"
#include "views/CURLFilterDlg.h"
#include "views/CURLListFormView.h"
#include "views/CURLListView.h"
#include "views/CURLPropertiesDlg.h"
#include "views/URLListModel.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>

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
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        const PromptAnswer answer = m_prompter.Ask(text, caption, buttons, icon);
        QGuiApplication::restoreOverrideCursor();
        return answer;
    }

private:
    Prompter& m_prompter;
};

} // namespace

DialogCommands::DialogCommands(CMainFrame& frame, const ListFilePaths& lists) : m_frame(frame), m_lists(lists) {}

DialogCommands::~DialogCommands() = default;

CExportWizardSheet& DialogCommands::ExportWizard()
{
    if (!m_exportWizard)
        m_exportWizard = std::make_unique<CExportWizardSheet>(&m_frame);
    return *m_exportWizard;
}

bool DialogCommands::HasCommand(int id) const
{
    switch (id) {
    case Command::NewSearch:
    case Command::Settings:
    case Command::EditFilter:
    case Command::ExportCurrent:
    case Command::ExportAll:
    case Command::ExportShown:
    case Command::About:
    case Command::SearchProperties:
    case Command::URLProperties:
    case Command::PropertiesOfActiveView:
        return true;
    default:
        return false;
    }
}

void DialogCommands::OnCommand(int id)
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
    case Command::SearchProperties:
        SearchProperties();
        break;
    case Command::URLProperties:
        URLProperties();
        break;
    case Command::PropertiesOfActiveView:
        if (m_frame.ActiveView() == m_frame.SearchTree())
            SearchProperties();
        else
            URLProperties();
        break;
    default:
        break;
    }
}

bool DialogCommands::OnUpdateCommand(CommandState& state)
{
    const CBrenvaleDoc& doc = m_frame.Document();
    switch (state.id) {
    case Command::ExportCurrent:
    case Command::ExportAll:
        state.enabled = doc.GetActiveSearch() != nullptr;
        state.checked = false;
        return true;
    case Command::ExportShown:
        state.enabled = doc.GetActiveSearch() != nullptr && m_frame.URLList() && m_frame.URLList()->ItemCount() > 0;
        state.checked = false;
        return true;
    case Command::About:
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
        state.enabled =
            m_frame.ActiveView() == m_frame.SearchTree() ? SelectedSearch() != nullptr : SelectedRecord() != nullptr;
        state.checked = false;
        return true;
    default:
        return CommandStates::FrameState(state, m_frame.Crawl(), doc.GetActiveSearch());
    }
}

CQueryItem* DialogCommands::SelectedSearch() const
{
    CQueryListFormView* tree = m_frame.SearchTree();
    return tree ? tree->SelectedSearch() : nullptr;
}

CURLItem* DialogCommands::SelectedRecord() const
{
    if (m_frame.ActiveView() == m_frame.URLTree() && m_frame.URLTree())
        return m_frame.URLTree()->SelectedRecord();
    if (m_frame.ActiveView() == m_frame.URLList() && m_frame.URLList()) {
        const std::vector<int> rows = m_frame.URLList()->SelectedRows();
        return rows.empty() ? nullptr : m_frame.URLList()->Model()->RecordAt(rows.front());
    }
    return nullptr;
}

void DialogCommands::NewSearch()
{
    CNewQueryWizardSheet wizard(ReadSearchHosts(m_frame.Settings()), m_frame.Prompts(), &m_frame);
    if (wizard.exec() != QDialog::Accepted)
        return;
    m_frame.Document().AddSearch(wizard.m_strName, wizard.m_strURL, wizard.m_nDepth, wizard.m_nPages, wizard.m_nKBytes);
}

void DialogCommands::Settings()
{
    CSettingsPropSheet sheet(m_frame.Settings(), m_lists, m_frame.Prompts(), &m_frame);
    if (sheet.exec() != QDialog::Accepted)
        return;
    if (CCrawlController* controller = m_frame.Controller())
        controller->ApplySettings();
}

void DialogCommands::EditFilter()
{
    CURLFilterDlg dialog(m_frame.Settings(), m_lists, m_frame.Prompts(), &m_frame);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CBrenvaleDoc& doc = m_frame.Document();
    doc.SetFilter(CFilterSettings::Read(m_frame.Settings(), m_lists, m_frame.Prompts()));
    doc.EnableFilter();
    doc.UpdateAllViews(nullptr, Hint::ListRebuild);
}

QString DialogCommands::ExportFolder() const
{
    if (!m_lastExportFolder.isEmpty())
        return m_lastExportFolder;
    // Never the working directory, which for a program started from a menu is $HOME or "/".
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

void DialogCommands::Export(bool allSearches, bool shownOnly)
{
    CBrenvaleDoc& doc = m_frame.Document();
    CExportWizardSheet& wizard = ExportWizard();
    const QDir folder(ExportFolder());
    wizard.SetFileName(
        folder.filePath(QString::fromStdString(ExportWriter::DefaultFileName(doc, allSearches))).toStdString());
    if (wizard.Run() != QDialog::Accepted)
        return;
    ExportChoices choices = wizard.Choices(allSearches);
    // A bare name typed into the box goes into the proposed folder too.
    const QString chosen = QString::fromStdString(choices.fileName);
    if (QFileInfo(chosen).isRelative())
        choices.fileName = folder.filePath(chosen).toStdString();
    std::vector<const CURLItem*> shown;
    if (shownOnly && m_frame.URLList())
        shown.assign(m_frame.URLList()->Model()->Records().begin(), m_frame.URLList()->Model()->Records().end());
    ArrowCursorPrompter prompter(m_frame.Prompts());
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const ExportResult result = ExportWriter::Export(doc, choices, prompter, shownOnly ? &shown : nullptr);
    QGuiApplication::restoreOverrideCursor();
    if (result != ExportResult::Written)
        return;
    const QFileInfo written(QString::fromStdString(choices.fileName));
    m_lastExportFolder = written.absolutePath();
    if (m_frame.Prompts().Ask(ExportWriter::CompletedQuestion(written.absoluteFilePath().toStdString()), "Brenvale",
                              PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::Yes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(written.absoluteFilePath()));
}

void DialogCommands::About()
{
    CAboutDlg about(m_frame.Prompts(), &m_frame);
    about.exec();
}

void DialogCommands::SearchProperties()
{
    CQueryItem* search = SelectedSearch();
    if (!search)
        return;
    CSearchPropSheet sheet(m_frame.Prompts(), &m_frame);
    if (sheet.EditSearch(*search) != QDialog::Accepted)
        return;
    CBrenvaleDoc& doc = m_frame.Document();
    CUpdateHint hint{doc.FindSearch(search)};
    doc.UpdateAllViews(nullptr, Hint::SearchChanged, &hint);
    doc.SetModifiedFlag();
}

void DialogCommands::URLProperties()
{
    CURLItem* record = SelectedRecord();
    if (!record)
        return;
    CURLPropertiesDlg dialog(m_frame.Prompts(), &m_frame);
    dialog.SetHttpsAllowed(m_frame.Settings().Get(Settings::AllowHTTPS) != 0);
    if (dialog.Run(*record) != QDialog::Accepted)
        return;
    // Edited records must be saved like any other change.
    m_frame.Document().SetModifiedFlag();
    m_frame.update();
    if (m_frame.URLList())
        m_frame.URLList()->viewport()->update();
}
