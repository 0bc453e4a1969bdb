/*
 * Reads the URL list's cells and status panes as text, clicks its column headers, and builds
 * searches and update hints for it. SearchOf fills the document through the fixture, and HintOf
 * turns one of those records back into the position a hint carries.
 */
#pragma once

#include "ProgramFixture.h"

#include "shell/ui/CMainFrame.h"
#include "store/CBrenvaleDoc.h"
#include "widgets/StatusBarPanes.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStringList>
#include <QtTest>

// Small steps the URL list tests share.
namespace URLListSteps
{

inline QStringList Column(const QAbstractItemModel& model, int column)
{
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row)
        cells << model.index(row, column).data().toString();
    return cells;
}

inline void ClickHeader(QHeaderView* header, int column)
{
    // The middle of the section in viewport coordinates: one starting at 100 and 60 wide is
    // clicked at 130.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

inline QString PaneText(CMainFrame& frame, StatusBarPanes::Pane pane)
{
    // The idle update runs first so that the pane is read after it has had its chance to refresh.
    frame.RunIdleUpdate();
    return frame.StatusPanes()->PaneText(pane);
}

inline CUpdateHint HintOf(CQueryItem& search, const CURLItem* record)
{
    auto at = search.URLItems.begin();
    while (at != search.URLItems.end() && at->get() != record)
        ++at;
    // A record that is not in the search gives the end position, whose item must not be
    // dereferenced.
    return CUpdateHint{at};
}

// A search of n records "http://example.com/p<i>", each child of the first.
inline CQueryItem& SearchOf(ProgramFixture& program, int n)
{
    // With n = 3, p0 is at level 0 and p1 and p2 are at level 1 below it; n = 0 leaves the search
    // empty.
    CQueryItem& search = program.AddSearch("List");
    CURLItem* root = nullptr;
    for (int i = 0; i < n; ++i) {
        CURLItem& record = program.AddRecord(search, "http://example.com/p" + std::to_string(i), root);
        if (!root)
            root = &record;
    }
    return search;
}

} // namespace URLListSteps
