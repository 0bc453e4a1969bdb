/*
 * Builds the main window and ties its panes, commands, status bar and crawl controller together.
 * Commands travel along a route that starts at the active view and ends at the application; focus
 * changes decide which view is active. Crawl messages reach the controller through m_notifyTarget,
 * and after each one an idle refresh brings actions, status and title up to date. Window placement
 * is read from the settings on show and written back on hide. Closing and destruction follow a
 * strict order, because views, controller and document refer to one another.
 */
#include "shell/ui/CMainFrame.h"

#include "engine/CCrawlController.h"
#include "platform/CommandIds.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"
#include "platform/ui/CommandActions.h"
#include "platform/ui/IdleUpdater.h"
#include "platform/ui/QtNotifyTarget.h"
#include "shell/ui/CommandTable.h"
#include "shell/ui/DesktopCrawlHost.h"
#include "shell/ui/DialogCommands.h"
#include "shell/ui/FrameChangeWatch.h"
#include "shell/ui/FrameCommands.h"
#include "shell/ui/FrameContext.h"
#include "shell/ui/FrameStatus.h"
#include "store/CBrenvaleDoc.h"
#include "store/DocumentCommands.h"
#include "views/CQueryListFormView.h"
#include "views/CURLListFormView.h"
#include "views/CURLListView.h"
#include "views/URLListPane.h"
#include "widgets/Artwork.h"
#include "widgets/CellText.h"
#include "widgets/StatusBarPanes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <utility>

namespace
{

// How often the idle refresh may run while the event loop is busy.
constexpr int IdleGapMs = 100;

} // namespace

// The order of steps matters: the actions and status bar must exist before CreateClient
// dereferences them, the actions before the toolbar and menus look them up, and m_frameStatus
// before the crawl host takes a reference to it.
CMainFrame::CMainFrame(CBrenvaleDoc& document, SettingsStore& settings, Prompter& prompter, const ListFilePaths& paths,
                       CommandTarget* application)
    : m_document(document), m_settings(settings), m_prompter(prompter), m_paths(paths),
      m_documentCommands(std::make_unique<DocumentCommands>(document)),
      m_frameCommands(std::make_unique<FrameCommands>(PartsContext())),
      m_dialogCommands(std::make_unique<DialogCommands>(PartsContext(), paths)), m_application(application)
{
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(Artwork::ProgramIcon());
    setWindowTitle(QStringLiteral("Brenvale"));

    // The route is a function, so the active view is looked up when the route is asked for and not
    // fixed here. The cast gives null when there is no active view or it takes no commands.
    m_actions =
        new CommandActions(CommandRoute([this] {
                               auto* view = dynamic_cast<CommandTarget*>(m_activeView);
                               return std::vector<CommandTarget*>{view, m_documentCommands.get(), m_frameCommands.get(),
                                                                  m_dialogCommands.get(), m_application};
                           }),
                           this);
    // Every command is registered here before the toolbar, menus and accelerators refer to it by
    // id. A command without a picture gets an empty icon.
    for (const CommandDefinition& command : CommandTable::Definitions()) {
        const QIcon icon = command.picture ? Artwork::Icon(QString::fromLatin1(command.picture)) : QIcon();
        m_actions->Add(command.id, QString::fromLatin1(command.menuText), QString::fromLatin1(command.prompt), icon,
                       command.checkable);
    }

    m_status = new StatusBarPanes(this);
    setStatusBar(m_status);
    CreateClient();
    CreateToolBar();
    CreateMenus();
    for (const AcceleratorKey& key : CommandTable::Accelerators())
        m_actions->AddKey(this, key.keys, key.id);

    // The URL list's display filter, exactly as the Edit Filter command loads it.
    m_document.SetFilter(CFilterSettings::Read(m_settings, m_paths, m_prompter));

    m_frameStatus = std::make_unique<FrameStatus>(PartsContext());
    StartCrawlMachinery();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
    m_idle = new IdleUpdater([this] { RunIdleUpdate(); }, IdleGapMs, this);
    new FrameChangeWatch(PartsContext(), *m_idle);
}

// Takes the window apart in dependency order: crawl first, then the views, then the remaining
// members.
CMainFrame::~CMainFrame()
{
    // The dispatcher's shutdown waits for the running fetches, whose reports still need the views
    // and the controller: it runs while everything is whole, and only then do the parts go.
    if (m_controller) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_controller->Shutdown();
        QGuiApplication::restoreOverrideCursor();
        // The commands and the host let go of the controller before it is destroyed, so neither is
        // left with a dangling pointer.
        m_frameCommands->SetCrawlCommands(nullptr);
        m_crawlHost->Attach(nullptr);
        m_controller.reset();
    }
    // The views unregister from the document in their destructors, before the frame's members go;
    // focus moving away from a dying pane must not find it as a pane any more.
    m_activeView = nullptr;
    m_searchTree = nullptr;
    m_urlList = nullptr;
    m_urlTree = nullptr;
    // Deleting the outer splitter deletes the inner one and the panes inside them. The member is
    // already null when the deletion starts.
    delete std::exchange(m_outer, nullptr);
}

// Nests the panes: the inner splitter holds the search tree on the left and the URL list on the
// right, and the outer one puts it above the URL tree. The context's callbacks ask for crawl state
// and the https setting when called, so the views can be built before the controller exists.
void CMainFrame::CreateClient()
{
    const ViewContext context{m_document, m_prompter,
                              *m_actions, [this] { return Crawl().crawling; },
                              m_status,   [this] { return m_settings.Get(Settings::AllowHTTPS) != 0; }};
    m_outer = new QSplitter(Qt::Vertical, this);
    m_outer->setObjectName(QStringLiteral("outerSplitter"));
    m_inner = new QSplitter(Qt::Horizontal, m_outer);
    m_inner->setObjectName(QStringLiteral("innerSplitter"));
    m_searchTree = new CQueryListFormView(context, m_inner);
    m_urlList = new CURLListView(context);
    // Created after the search tree, since a splitter lines up its children in the order they
    // arrive.
    new URLListPane(m_urlList, m_inner);
    m_urlTree = new CURLListFormView(context, m_outer);
    m_outer->addWidget(m_inner);
    m_outer->addWidget(m_urlTree);
    // Stretch 0 for the first pane and 1 for the second: when the window grows, the extra room
    // goes to the second pane and the first keeps its size.
    m_outer->setStretchFactor(0, 0);
    m_outer->setStretchFactor(1, 1);
    m_inner->setStretchFactor(0, 0);
    m_inner->setStretchFactor(1, 1);
    for (QSplitter* splitter : {m_outer, m_inner})
        splitter->setChildrenCollapsible(true);
    setCentralWidget(m_outer);
    // Gives commands a view to start from before any pane has had the focus.
    m_activeView = m_searchTree;
}

void CMainFrame::CreateToolBar()
{
    m_toolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (Command id : CommandTable::ToolbarEntries()) {
        // Command::None in the table stands for a separator, as it does in the menu lists.
        if (id == Command::None)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(m_actions->Action(id));
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void CMainFrame::CreateMenus()
{
    QMenuBar* bar = menuBar();
    // Appends the commands to a menu and has m_actions watch it. For Tools it runs last, after the
    // submenus are in place, so Settings ends up at the bottom.
    const auto add = [this](QMenu* menu, std::initializer_list<Command> ids) {
        for (Command id : ids) {
            if (id == Command::None)
                menu->addSeparator();
            else
                menu->addAction(m_actions->Action(id));
        }
        m_actions->WatchMenu(menu);
    };
    add(bar->addMenu(QStringLiteral("&File")), {Command::NewSearch, Command::SaveAll, Command::None, Command::Exit});
    add(bar->addMenu(QStringLiteral("&View")),
        {Command::ViewToolbar, Command::ViewStatusBar, Command::None, Command::ViewSummary});
    add(bar->addMenu(QStringLiteral("&Search")),
        {Command::Start, Command::Pause, Command::Stop, Command::None, Command::Clear, Command::DeleteSearch,
         Command::None, Command::SearchProperties});
    QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
    add(tools->addMenu(QStringLiteral("URL &Filter")), {Command::EditFilter, Command::ApplyFilter});
    tools->addSeparator();
    add(tools->addMenu(QStringLiteral("&Export")), {Command::ExportCurrent, Command::ExportAll, Command::ExportShown});
    add(tools, {Command::None, Command::Settings});
    add(bar->addMenu(QStringLiteral("&Help")), {Command::UserGuide, Command::None, Command::About});
    // Names the top-level menus after their text without the mnemonic mark: "&File" becomes
    // "menuFile". Submenus are not reached by this loop.
    for (QAction* menu : bar->actions())
        menu->menu()->setObjectName(QStringLiteral("menu") + menu->text().remove(QLatin1Char('&')));
}

// Host and controller need each other: the host is built first, the controller receives it by
// reference, and Attach then closes the circle. The frame commands get the controller last, once
// it is set up.
void CMainFrame::StartCrawlMachinery()
{
    m_crawlHost = std::make_unique<DesktopCrawlHost>(PartsContext(), *m_frameStatus);
    m_controller = std::make_unique<CCrawlController>(m_document, *m_crawlHost, m_prompter, m_settings, m_paths);
    m_crawlHost->Attach(m_controller.get());
    // The target is a child of the window and outlives m_controller, which the destructor resets
    // earlier; hence the check before a message is passed on.
    m_notifyTarget = new QtNotifyTarget(
        [this](int message, CHttpDownloader* downloader) {
            if (m_controller)
                m_controller->OnMessage(message, downloader);
            RefreshWhenIdle();
        },
        this);
    m_controller->SetUp(*m_notifyTarget);
    m_frameCommands->SetCrawlCommands(m_controller.get());
}

// Bundles what the frame's helper parts work with. The callbacks capture this, so no part may use
// them after the frame is gone. The constructor calls it already in its initializer list, before
// the widgets are made.
FrameContext CMainFrame::PartsContext()
{
    return {m_document,
            m_settings,
            m_prompter,
            *this,
            m_actions,
            m_status,
            m_toolBar,
            m_searchTree,
            m_urlList,
            m_urlTree,
            m_activeView,
            m_controller,
            m_crawlHost,
            [this] { return Crawl(); },
            [this](int step) { CyclePane(step); },
            [this] { RunIdleUpdate(); },
            [this] { RefreshWhenIdle(); }};
}

// A source set with SetCrawlStatusSource takes precedence over the controller. Without either, as
// during construction, the answer is a default CrawlStatus.
CrawlStatus CMainFrame::Crawl() const
{
    if (m_crawlStatus)
        return m_crawlStatus();
    return m_controller ? m_controller->Status() : CrawlStatus{};
}

void CMainFrame::SetCrawlStatusSource(std::function<CrawlStatus()> source)
{
    m_crawlStatus = std::move(source);
    RefreshWhenIdle();
}

// Requests made before the constructor has created the updater are dropped.
void CMainFrame::RefreshWhenIdle()
{
    if (m_idle)
        m_idle->Invalidate();
}

// Widgets other than the three panes are ignored, so commands cannot be routed to a stray widget.
void CMainFrame::SetActiveView(QWidget* view)
{
    if (view == m_searchTree || view == m_urlList || view == m_urlTree) {
        m_activeView = view;
        RefreshWhenIdle(); // commands go to another view
    }
}

// The active view changes only when focus lands on a pane or inside one. Focus on the toolbar or
// in a dialog, or no focus at all, leaves the last pane active, so commands still reach it.
void CMainFrame::OnFocusChanged(QWidget* now)
{
    for (QWidget* view : std::initializer_list<QWidget*>{m_searchTree, m_urlList, m_urlTree}) {
        if (now && view && (now == view || view->isAncestorOf(now))) {
            m_activeView = view;
            return;
        }
    }
}

void CMainFrame::CyclePane(int step)
{
    const std::array<QWidget*, 3> cycle{m_searchTree, m_urlList, m_urlTree};
    const auto at = std::find(cycle.begin(), cycle.end(), m_activeView);
    if (at == cycle.end())
        return;
    // Adding 3 keeps the sum from going negative for a step back: from pane 0 with step -1 it is
    // (0 - 1 + 3) % 3 = 2, and from pane 2 with step 1 it is 6 % 3 = 0.
    const int next = (int(at - cycle.begin()) + step + 3) % 3;
    m_activeView = cycle[size_t(next)];
    m_activeView->setFocus(Qt::TabFocusReason);
}

// Must run before the document replaces or drops its records, as closeEvent and
// CBrenvaleApp::OpenDocument do. The three views must exist.
void CMainFrame::ReleaseRecords()
{
    m_searchTree->Release();
    m_urlList->Release();
    m_urlTree->Release();
}

void CMainFrame::RunIdleUpdate()
{
    m_actions->UpdateAll();
    m_frameStatus->Refresh();
    const std::string& title = m_document.GetTitle();
    // "[*]" in a title is Qt's modified marker; doubled it shows as itself.
    QString caption = CellText(title).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    // An untitled document leaves the program name alone, without the dash.
    caption = caption.isEmpty() ? QStringLiteral("Brenvale") : caption + QStringLiteral(" - Brenvale");
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

// Spontaneous show events come from the window system, for example when a minimized window
// returns. Restoring then would undo the user's moves since the start, so only the program's own
// show counts.
void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        RestorePlacement();
}

// Stores on the program's own hide, which closeEvent triggers while the panes still have their
// sizes; minimizing by the window system stores nothing.
void CMainFrame::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        StorePlacement();
    QMainWindow::hideEvent(event);
}

// Sets the window's normal geometry first, then the splitters, and the maximized or minimized
// state last, so that the normal size is known to return to.
void CMainFrame::RestorePlacement()
{
    const int paneHeight = qMax(0, m_settings.Get(Settings::LeftPaneHeight));
    const int paneWidth = qMax(0, m_settings.Get(Settings::LeftPaneWeight));
    const int left = m_settings.Get(Settings::WindowLeft);
    const int top = m_settings.Get(Settings::WindowTop);
    const int right = m_settings.Get(Settings::WindowRight);
    const int bottom = m_settings.Get(Settings::WindowBottom);
    // INT_MIN as the default marks a left edge that was never stored, which means a first start. A
    // stored 0 or a negative position on another screen still counts as stored.
    if (m_settings.GetProfileInt(Settings::WindowLeft.section, Settings::WindowLeft.name, INT_MIN) == INT_MIN)
        setGeometry(FirstStartGeometry((screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry()));
    else
        setGeometry(left, top, qMax(1, right - left), qMax(1, bottom - top));
    // The splitters get their real sizes from the layout; then the first pane gets its stored size.
    if (layout())
        layout()->activate();
    // The second pane gets what is left after the handle: a height of 600, a stored 200 and a 5
    // pixel handle give 200 and 395. LeftPaneHeight belongs to the upper pane here, and
    // LeftPaneWeight below is a width.
    m_outer->setSizes({paneHeight, qMax(0, m_outer->height() - paneHeight - m_outer->handleWidth())});
    m_inner->setSizes({paneWidth, qMax(0, m_inner->width() - paneWidth - m_inner->handleWidth())});
    m_urlList->RestoreColumns(m_settings);
    if (m_settings.Get(Settings::Maximized) != 0)
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (m_settings.Get(Settings::Minimized) != 0)
        setWindowState(windowState() | Qt::WindowMinimized);
}

// The counterpart of RestorePlacement; both must agree on the meaning of each setting.
void CMainFrame::StorePlacement()
{
    m_settings.Set(Settings::LeftPaneHeight, m_outer->sizes().value(0));
    m_settings.Set(Settings::LeftPaneWeight, m_inner->sizes().value(0));
    const bool maximized = isMaximized();
    const bool minimized = isMinimized();
    m_settings.Set(Settings::Maximized, maximized ? 1 : 0);
    m_settings.Set(Settings::Minimized, minimized ? 1 : 0);
    // A maximized or minimized window leaves the last normal rectangle in the settings untouched,
    // so that size is still there for the next start.
    if (!maximized && !minimized) {
        const QRect normal = geometry();
        m_settings.Set(Settings::WindowLeft, normal.left());
        m_settings.Set(Settings::WindowTop, normal.top());
        // Right and bottom are stored as left plus width and top plus height, one more than
        // QRect::right() and bottom() give. Left 100 and width 800 store 900, and RestorePlacement
        // gets back 900 - 100 = 800.
        m_settings.Set(Settings::WindowRight, normal.left() + normal.width());
        m_settings.Set(Settings::WindowBottom, normal.top() + normal.height());
    }
    m_urlList->StoreColumns(m_settings);
    m_settings.SyncOrAsk(m_prompter);
}

QRect CMainFrame::FirstStartGeometry(const QRect& available)
{
    // Wide enough for the search tree and every column of the URL list, centred; a small screen
    // gets what it has, less room for the window's frame.
    const QSize size(qMin(FirstStartSize.width(), available.width() - 20),
                     qMin(FirstStartSize.height(), available.height() - 40));
    // An 800 by 600 area caps the size at 780 by 560. The floor of 1 by 1 keeps the rectangle
    // valid when the subtraction leaves nothing.
    QRect placed(QPoint(0, 0), size.expandedTo(QSize(1, 1)));
    placed.moveCenter(available.center());
    return placed;
}

void CMainFrame::keyPressEvent(QKeyEvent* event)
{
    // X11 turns Ctrl+Pause into the Break keysym, which Qt passes on as key 0: no shortcut can
    // match it, so the Stop key is recognised here, after the panes have let it through.
    constexpr quint32 BreakKeysym = 0xff6b;
    if (event->nativeVirtualKey() == BreakKeysym && event->modifiers().testFlag(Qt::ControlModifier)) {
        m_actions->Execute(Command::Stop);
        event->accept();
        return;
    }
    // Esc, the Stop key every keyboard has, where it means nothing else: in the URL views, once
    // they have let it through (an open editor keeps its own Esc).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && InURLViews(focusWidget())) {
        m_actions->Execute(Command::Stop);
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Compares the view itself as well, since isAncestorOf is false for the same widget. With no focus
// widget the answer is false and Esc goes on to the base class.
bool CMainFrame::InURLViews(const QWidget* widget) const
{
    for (const QWidget* view : {static_cast<const QWidget*>(m_urlList), static_cast<const QWidget*>(m_urlTree)}) {
        if (widget && view && (widget == view || view->isAncestorOf(widget)))
            return true;
    }
    return false;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A running crawl stops without a question; the document may still refuse to close.
    m_actions->Execute(Command::Stop);
    // A refusal keeps the window open, with Stop already carried out.
    if (!m_document.CanCloseFrame()) {
        event->ignore();
        return;
    }
    // Hiding comes first because it stores the placement through hideEvent; the views then release
    // their records before the document closes.
    hide();
    ReleaseRecords();
    m_document.OnCloseDocument();
    event->accept();
}
