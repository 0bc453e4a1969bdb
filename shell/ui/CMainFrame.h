#pragma once

#include "engine/CommandStates.h"
#include "platform/ListFilePaths.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

class CBrenvaleDoc;
class CCrawlController;
class DesktopCrawlHost;
class QtNotifyTarget;
class CommandActions;
class CommandTarget;
class CQueryListFormView;
class CURLListFormView;
class CURLListView;
class DialogCommands;
class DocumentCommands;
class FrameCommands;
class FrameStatus;
struct FrameContext;
class IdleUpdater;
class Prompter;
class QSplitter;
class QToolBar;
class SettingsStore;
class StatusBarPanes;

// The main window: menu bar, toolbar, five-pane status bar and the three result panes in two
// splitters (search tree | URL list above, URL tree below). It restores and stores its placement,
// routes commands (active view, document, frame, application) and cycles the panes.
class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    CMainFrame(CBrenvaleDoc& document, SettingsStore& settings, Prompter& prompter, const ListFilePaths& paths,
               CommandTarget* application);
    ~CMainFrame() override;

    CBrenvaleDoc& Document() const { return m_document; }
    SettingsStore& Settings() const { return m_settings; }
    Prompter& Prompts() const { return m_prompter; }
    CommandActions& Actions() const { return *m_actions; }
    StatusBarPanes* StatusPanes() const { return m_status; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QSplitter* OuterSplitter() const { return m_outer; }
    QSplitter* InnerSplitter() const { return m_inner; }

    CQueryListFormView* SearchTree() const { return m_searchTree; }
    CURLListView* URLList() const { return m_urlList; }
    CURLListFormView* URLTree() const { return m_urlTree; }
    // The view commands go to first; the search tree after creation.
    QWidget* ActiveView() const { return m_activeView; }
    void SetActiveView(QWidget* view);
    // Moves the focus to the next or previous pane of the cycle search tree, URL list, URL tree.
    void CyclePane(int step);

    CrawlStatus Crawl() const;
    // Tests stand in for the crawl's state; by default it is the controller's.
    void SetCrawlStatusSource(std::function<CrawlStatus()> source);
    CCrawlController* Controller() const { return m_controller.get(); }
    DesktopCrawlHost* CrawlHost() const { return m_crawlHost.get(); }

    // Empties the three views before the document's records go.
    void ReleaseRecords();

    // The idle refresh of toolbar, status panes and caption, run at once.
    void RunIdleUpdate();
    // Something the idle refresh shows may have changed: it runs when the event loop is next idle.
    void RefreshWhenIdle();
    const IdleUpdater& IdleRefresh() const { return *m_idle; }

    // The window's size at the very first start, before any placement is stored.
    static constexpr QSize FirstStartSize{1340, 680};
    // Where the window opens then on a screen with that free area.
    static QRect FirstStartGeometry(const QRect& available);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateClient();
    void CreateMenus();
    void CreateToolBar();
    void StartCrawlMachinery();
    void RestorePlacement();
    void StorePlacement();
    void OnFocusChanged(QWidget* now);
    // Whether widget is the URL list, the URL tree or a part of one of them.
    bool InURLViews(const QWidget* widget) const;
    // What the frame's parts are handed instead of the whole frame.
    FrameContext PartsContext();

    CBrenvaleDoc& m_document;
    SettingsStore& m_settings;
    Prompter& m_prompter;
    ListFilePaths m_paths;
    std::unique_ptr<DocumentCommands> m_documentCommands;
    std::unique_ptr<FrameCommands> m_frameCommands;
    std::unique_ptr<DialogCommands> m_dialogCommands;
    CommandTarget* m_application;
    CommandActions* m_actions = nullptr;
    StatusBarPanes* m_status = nullptr;
    QToolBar* m_toolBar = nullptr;
    QSplitter* m_outer = nullptr;
    QSplitter* m_inner = nullptr;
    CQueryListFormView* m_searchTree = nullptr;
    CURLListView* m_urlList = nullptr;
    CURLListFormView* m_urlTree = nullptr;
    QWidget* m_activeView = nullptr;
    std::unique_ptr<FrameStatus> m_frameStatus;
    IdleUpdater* m_idle = nullptr;
    std::function<CrawlStatus()> m_crawlStatus;
    std::unique_ptr<DesktopCrawlHost> m_crawlHost;
    QtNotifyTarget* m_notifyTarget = nullptr;
    // Declared last, destroyed first: its shutdown still reports to the frame's parts.
    std::unique_ptr<CCrawlController> m_controller;
};
