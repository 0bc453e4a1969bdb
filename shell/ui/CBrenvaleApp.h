#pragma once

#include "platform/CommandTarget.h"
#include "platform/ui/MessageBoxPrompter.h"
#include "shell/ListFilePaths.h"

#include <QObject>
#include <memory>
#include <string>

class CBrenvaleDoc;
class CMainFrame;
class DataFolderLock;
class SettingsStore;

// The desktop program: starts up in order (splash, settings, list-file paths, frame and document,
// the stored searches), owns them, and takes the application's commands (Exit, About). Shutdown is
// driven by the main window's close; ExitInstance then destroys the frame before the document.
class CBrenvaleApp : public QObject, public CommandTarget
{
    Q_OBJECT

public:
    // programDirectory: where the storage and list files live, ending with '/'.
    explicit CBrenvaleApp(std::string programDirectory);
    ~CBrenvaleApp() override;

    // The start-up sequence; false ends the program (also when another program holds the data
    // folder, which is said first).
    bool InitInstance();
    int ExitInstance(int result);

    // Loads the stored searches as the document and shows them. The views let go of the old
    // records first: a question during the load runs the event loop, which may repaint them.
    bool OpenDocument(const std::string& path);

    bool HasCommand(int id) const override;
    void OnCommand(int id) override;
    bool OnUpdateCommand(CommandState& state) override;

    CMainFrame* MainFrame() const { return m_frame.get(); }
    CBrenvaleDoc* Document() const { return m_document.get(); }
    SettingsStore& Settings() const { return *m_settings; }
    const ListFilePaths& Paths() const { return m_paths; }
    const std::string& ProgramDirectory() const { return m_programDirectory; }
    // Questions go here; tests swap in scripted answers.
    void SetPrompter(Prompter* prompter) { m_prompter = prompter; }
    Prompter& Prompts() const { return *m_prompter; }

private:
    std::string m_programDirectory;
    std::unique_ptr<DataFolderLock> m_lock;
    ListFilePaths m_paths;
    std::unique_ptr<SettingsStore> m_settings;
    MessageBoxPrompter m_messageBoxes;
    Prompter* m_prompter = &m_messageBoxes;
    std::unique_ptr<CBrenvaleDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
};
