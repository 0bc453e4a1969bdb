#pragma once

#include "platform/CommandTarget.h"
#include "platform/ListFilePaths.h"
#include "platform/ui/MessageBoxPrompter.h"

#include <QObject>
#include <memory>
#include <string>

class CBrenvaleDoc;
class CMainFrame;
class DataFolderLock;
class SettingsStore;
class TerminationSignals;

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
    // folder, which is said first, and when the folder cannot be locked and the user does not open
    // it read-only).
    bool InitInstance();
    // After the event loop: the frame, then the document. After SIGTERM or SIGHUP the crawl is
    // stopped and waited for and modified searches are saved first, without a question.
    int ExitInstance(int result);

    // Loads the stored searches as the document and shows them. The views let go of the old
    // records first: a question during the load runs the event loop, which may repaint them.
    bool OpenDocument(const std::string& path);

    bool HasCommand(Command id) const override;
    void OnCommand(Command id) override;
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
    // SIGTERM or SIGHUP: ends the event loops, also a modal dialog's, with 128 + the signal; the
    // saving is left to ExitInstance, when no handler waits on the stack.
    void OnTerminationSignal(int signal);
    void SaveAndCloseOnSignal();

    std::string m_programDirectory;
    std::unique_ptr<DataFolderLock> m_lock;
    ListFilePaths m_paths;
    std::unique_ptr<SettingsStore> m_settings;
    MessageBoxPrompter m_messageBoxes;
    Prompter* m_prompter = &m_messageBoxes;
    std::unique_ptr<CBrenvaleDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<TerminationSignals> m_signals;
    int m_endSignal = 0; // the signal that ends the program, 0 for none
    bool m_exiting = false;
};
