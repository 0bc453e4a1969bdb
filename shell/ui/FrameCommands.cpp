/*
 * Carries out the frame's own commands and works out their enabled and checked states. Ids it does
 * not list fall through to the attached crawl target, if there is one. Changes to data go through
 * the document, which tells the views itself or is asked to by UpdateAllViews.
 */
#include "shell/ui/FrameCommands.h"

#include "platform/CommandIds.h"
#include "store/CBrenvaleDoc.h"
#include "views/CQueryListFormView.h"
#include "widgets/StatusBarPanes.h"

#include <QToolBar>

// An id added to this list needs its own case in OnCommand too, or it would be claimed here and
// then dropped by the default branch there.
bool FrameCommands::HasCommand(int id) const
{
    switch (id) {
    case Command::Clear:
    case Command::DeleteSearch:
    case Command::NextPane:
    case Command::PreviousPane:
    case Command::ViewToolbar:
    case Command::ViewStatusBar:
    case Command::ApplyFilter:
        return true;
    default:
        return m_crawl && m_crawl->HasCommand(id);
    }
}

void FrameCommands::OnCommand(int id)
{
    switch (id) {
    case Command::Clear:
        Clear();
        break;
    case Command::DeleteSearch:
        // Acts on the search selected in the search tree, whichever pane is active.
        if (CQueryListFormView* tree = m_context.searchTree)
            tree->OnCommand(id);
        break;
    case Command::ApplyFilter:
        ToggleFilter();
        break;
    case Command::NextPane:
        m_context.cyclePane(1);
        break;
    case Command::PreviousPane:
        m_context.cyclePane(-1);
        break;
    case Command::ViewToolbar:
        // isHidden is the bar's own flag, so the flip also works while the window itself is not
        // shown, when isVisible would be false either way.
        if (QWidget* bar = m_context.toolBar)
            bar->setVisible(bar->isHidden());
        break;
    case Command::ViewStatusBar:
        if (QWidget* bar = m_context.statusBar)
            bar->setVisible(bar->isHidden());
        break;
    default:
        if (m_crawl && m_crawl->HasCommand(id))
            m_crawl->OnCommand(id);
        break;
    }
}

bool FrameCommands::OnUpdateCommand(CommandState& state)
{
    switch (state.id) {
    // Hidden by the user, not merely not on screen yet.
    case Command::ViewToolbar:
        state.enabled = true;
        state.checked = m_context.toolBar && !m_context.toolBar->isHidden();
        return true;
    case Command::ViewStatusBar:
        state.enabled = true;
        state.checked = m_context.statusBar && !m_context.statusBar->isHidden();
        return true;
    case Command::ApplyFilter: {
        // Only a filter with a rule can be switched on; the check shows it is on.
        const CBrenvaleDoc& doc = m_context.document;
        state.enabled = doc.GetFilter().HasAnyRule();
        // A filter left switched on after its last rule went shows unchecked: enabled is false, so
        // checked is false although IsFilterUsed still returns true.
        state.checked = state.enabled && doc.IsFilterUsed();
        return true;
    }
    // DeleteSelected and DeleteURL are not in HasCommand's list: the frame only judges whether
    // they are allowed, from the crawl's state and the active search.
    case Command::Clear:
    case Command::DeleteSearch:
    case Command::DeleteSelected:
    case Command::DeleteURL:
        return CommandStates::FrameState(state, m_context.crawl(), m_context.document.GetActiveSearch());
    default:
        // A rule for a command nobody carries out yet would offer a command that does nothing.
        return m_crawl && m_crawl->HasCommand(state.id) && m_crawl->OnUpdateCommand(state);
    }
}

void FrameCommands::ToggleFilter()
{
    CBrenvaleDoc& doc = m_context.document;
    if (doc.IsFilterUsed())
        doc.DisableFilter();
    else
        doc.EnableFilter();
    // The document's switches only set a flag, so the rebuild has to be asked for. A null sender
    // leaves no observer out.
    doc.UpdateAllViews(nullptr, Hint::ListRebuild);
}

void FrameCommands::Clear()
{
    CBrenvaleDoc& doc = m_context.document;
    CQueryItem* search = doc.GetActiveSearch();
    // The search is tested first, so no question appears when there is nothing to clear.
    // ClearSearchResults sends the hint and marks the document modified.
    if (!search || !doc.ConfirmClearResults())
        return;
    doc.ClearSearchResults(*search);
}
