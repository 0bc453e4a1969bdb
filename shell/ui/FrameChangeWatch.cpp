/*
 * Turns signals from many widgets, and the document's update notices, into one call:
 * IdleUpdater::Invalidate. The constructor makes the Qt connections with this object as their
 * context, so Qt drops them when it is destroyed; the document is told to add and remove the
 * observer by hand. What changed is not passed on, only that something did.
 */
#include "shell/ui/FrameChangeWatch.h"

#include "platform/ui/CommandActions.h"
#include "platform/ui/IdleUpdater.h"
#include "store/CBrenvaleDoc.h"
#include "views/CQueryListFormView.h"
#include "views/CURLListFormView.h"
#include "views/CURLListView.h"
#include "widgets/StatusBarPanes.h"

#include <QApplication>
#include <QToolBar>
#include <QTreeView>

// The context's pointers are read once, here, so a pane made later would go unwatched. actions
// must already exist; the other widgets may be null.
FrameChangeWatch::FrameChangeWatch(const FrameContext& context, IdleUpdater& idle)
    : QObject(&context.window), m_document(context.document), m_idle(idle)
{
    m_document.AddObserver(this);
    const auto changed = [this] { m_idle.Invalidate(); };
    connect(context.actions, &CommandActions::executed, this, changed);
    connect(qApp, &QApplication::focusChanged, this, changed);
    if (context.toolBar)
        connect(context.toolBar, &QToolBar::visibilityChanged, this, changed);
    // Pane 0 is not refreshed while a prompt covers it: it catches up once the prompt goes.
    if (context.statusBar)
        connect(context.statusBar, &QStatusBar::messageChanged, this, changed);
    if (context.searchTree)
        WatchView(context.searchTree->Tree());
    WatchView(context.urlList);
    if (context.urlTree)
        WatchView(context.urlTree->Tree());
}

FrameChangeWatch::~FrameChangeWatch()
{
    // The document holds a bare pointer to this observer, so it must outlive the watch and be told
    // before the watch goes.
    m_document.RemoveObserver(this);
}

void FrameChangeWatch::OnUpdate(DocumentObserver*, Hint, CUpdateHint*)
{
    m_idle.Invalidate();
}

void FrameChangeWatch::WatchView(QAbstractItemView* view)
{
    // The signals come from the models the view has at this moment; after a later setModel the
    // view would have to be passed in again.
    if (!view || !view->selectionModel() || !view->model())
        return;
    const auto changed = [this] { m_idle.Invalidate(); };
    QItemSelectionModel* selection = view->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this, changed);
    connect(selection, &QItemSelectionModel::currentChanged, this, changed);
    QAbstractItemModel* model = view->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, changed);
}
