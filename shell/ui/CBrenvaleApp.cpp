#include "shell/ui/CBrenvaleApp.h"

#include "engine/CCrawlController.h"
#include "platform/CommandIds.h"
#include "platform/DataFolderLock.h"
#include "platform/SettingsStore.h"
#include "platform/ui/TerminationSignals.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/CSplashWnd.h"
#include "store/CBrenvaleDoc.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

CBrenvaleApp::CBrenvaleApp(std::string programDirectory) : m_programDirectory(std::move(programDirectory)) {}

CBrenvaleApp::~CBrenvaleApp()
{
    ExitInstance(0);
}

bool CBrenvaleApp::InitInstance()
{
    m_signals = std::make_unique<TerminationSignals>();
    connect(m_signals.get(), &TerminationSignals::Received, this, &CBrenvaleApp::OnTerminationSignal);

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto splash = std::make_unique<CSplashWnd>();
    splash->ShowNow();

    // One writer per data folder: the program saves, so it holds the folder while it runs. A folder
    // that cannot hold a lock at all may be looked at read-only, when the user wants that: another
    // program could change it meanwhile, and two unlocked writers would save over each other.
    m_lock = std::make_unique<DataFolderLock>(m_programDirectory);
    bool readOnly = false;
    if (!m_lock->TryLock("Brenvale")) {
        splash.reset();
        QGuiApplication::restoreOverrideCursor();
        if (m_lock->HeldByAnother()) {
            m_prompter->Ask(m_lock->RefusalText(), "Brenvale", PromptButtons::Ok, PromptIcon::Error);
            return false;
        }
        const std::string question =
            m_lock->RefusalText() +
            "\n\nWithout the lock another program could change the folder at the same time. Open it read-only, "
            "saving nothing? No ends the program.";
        if (m_prompter->Ask(question, "Brenvale", PromptButtons::YesNo, PromptIcon::Warning) != PromptAnswer::Yes)
            return false;
        readOnly = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }

    // No setting may be read before the store exists; everything after this line may.
    m_settings = std::make_unique<SettingsStore>();
    m_paths = ListFilePaths::In(m_programDirectory);

    m_document = std::make_unique<CBrenvaleDoc>(*m_prompter, *m_settings, m_programDirectory);
    m_document->SetReadOnly(readOnly);
    m_frame = std::make_unique<CMainFrame>(*m_document, *m_settings, *m_prompter, m_paths, this);
    m_messageBoxes.SetParent(m_frame.get());
    // The new, empty document: the data files are created when they are missing or empty.
    m_document->OnNewDocument();
    m_document->UpdateAllViews(nullptr, Hint::ResultsCleared);

    m_frame->show();
    m_frame->repaint();

    // Whatever the stored searches hold, the program goes on with it.
    OpenDocument(m_programDirectory + "SearchList.csv");
    m_frame->RunIdleUpdate();
    if (m_document->LoadWasIncomplete()) {
        std::string kept;
        const bool keptAside = m_document->KeepUnreadFiles(kept);
        m_prompter->Ask(kept, "Brenvale", PromptButtons::Ok, keptAside ? PromptIcon::Warning : PromptIcon::Error);
    }

    splash.reset();
    QGuiApplication::restoreOverrideCursor();
    return true;
}

bool CBrenvaleApp::OpenDocument(const std::string& path)
{
    m_frame->ReleaseRecords();
    const bool opened = m_document->OnOpenDocument(path);
    m_document->UpdateAllViews(nullptr, Hint::ResultsCleared);
    return opened;
}

void CBrenvaleApp::OnTerminationSignal(int signal)
{
    if (m_exiting || m_endSignal != 0)
        return;
    m_endSignal = signal;
    const int result = 128 + signal;
    QCoreApplication::exit(result);
    // Again once the application's own loop runs, for a signal that came during the start-up; not
    // after it has ended, when leaving a loop early would cut short the wait for the crawl's end.
    QMetaObject::invokeMethod(
        this,
        [this, result] {
            if (!m_exiting)
                QCoreApplication::exit(result);
        },
        Qt::QueuedConnection);
}

void CBrenvaleApp::SaveAndCloseOnSignal()
{
    // A window already closed has had its document saved or discarded by the user.
    if (!m_frame || !m_document || !m_frame->isVisible())
        return;
    // Stop, wait for the running fetches (their results belong to what is saved), then save.
    if (CCrawlController* controller = m_frame->Controller())
        controller->Shutdown();
    // A failed save has been reported by the save itself; the ending goes on without a question.
    if (m_document->IsModified() && m_document->IsReadOnly())
        std::fprintf(stderr, "Brenvale: the data folder is open read-only; the changes were not saved\n");
    else if (m_document->IsModified() && !m_document->DoFileSave())
        std::fprintf(stderr, "Brenvale: the searches could not be saved before ending\n");
    m_document->SetModifiedFlag(false);
    m_frame->close();
}

int CBrenvaleApp::ExitInstance(int result)
{
    m_exiting = true;
    if (m_endSignal != 0)
        SaveAndCloseOnSignal();
    // The frame (and with it the crawl machinery) goes before the document it points at.
    m_messageBoxes.SetParent(nullptr);
    m_frame.reset();
    m_document.reset();
    // The document's last value is written now rather than silently when the store goes.
    if (m_settings)
        m_settings->SyncOrAsk(*m_prompter);
    m_lock.reset();
    m_signals.reset();
    return result;
}

bool CBrenvaleApp::HasCommand(Command id) const
{
    return id == Command::Exit;
}

void CBrenvaleApp::OnCommand(Command id)
{
    if (id == Command::Exit && m_frame)
        m_frame->close();
}

bool CBrenvaleApp::OnUpdateCommand(CommandState&)
{
    return false;
}
