#pragma once

#include "platform/CommandTarget.h"
#include "platform/ListFilePaths.h"
#include "shell/ui/FrameContext.h"
#include "views/SummaryWindow.h"

#include <QPointer>
#include <QString>
#include <memory>

class CExportWizardSheet;
struct CQueryItem;
struct CURLItem;

// The commands that open the program's dialogs: New search, Settings, Edit Filter, the two
// exports, About, the properties of the selected search or URL, and the summary window. It sits
// in the frame's link of the command route. The export wizard lives as long as the frame, so every
// export starts from the choices of the last one.
class DialogCommands : public CommandTarget
{
public:
    DialogCommands(FrameContext context, const ListFilePaths& lists);
    ~DialogCommands() override;

    bool HasCommand(Command id) const override;
    void OnCommand(Command id) override;
    bool OnUpdateCommand(CommandState& state) override;

    CExportWizardSheet& ExportWizard();
    // The summary window once View > Summary opened it; null before.
    SummaryWindow* Summary() const { return m_summary; }

private:
    void NewSearch();
    void Settings();
    void EditFilter();
    // shownOnly: the URL list's rows, as it shows them.
    void Export(bool allSearches, bool shownOnly = false);
    // Where an export is proposed: the folder of the last one, else the user's documents folder.
    QString ExportFolder() const;
    void About();
    void SearchProperties();
    // Hands the crawl the settings again when a search dialog turned https pages on.
    void ApplyHttpsTurnedOn(int httpsBefore);
    void URLProperties();
    void ShowSummary();
    // What a click on one of the summary's status bars asks the URL list to show.
    void ShowRecordsWithProblem(SummaryWindow::Problem problem);
    // What Properties (Alt+Enter) acts on: the search tree's search or a URL view's record.
    CQueryItem* SelectedSearch() const;
    CURLItem* SelectedRecord() const;

    FrameContext m_context;
    ListFilePaths m_lists;
    std::unique_ptr<CExportWizardSheet> m_exportWizard;
    QString m_lastExportFolder;
    QPointer<SummaryWindow> m_summary; // a child of the main window, which deletes it
};
