#pragma once

#include "platform/CommandTarget.h"
#include "store/DocumentObserver.h"
#include "views/ViewContext.h"

#include <QImage>
#include <QTableView>

class SettingsStore;
class URLListModel;
struct CURLItem;
struct CQueryItem;

// The URL list: the records of the active search that the display filter lets through, one row
// each, in seven columns. Rows are never inserted one by one: the model holds the visible records
// and cells are read from them when painted. Deleting here only marks records deleted. A table
// rather than a tree view: a tree view keeps an item of its own for every row, which at a million
// rows is more memory than the rows' records.
class CURLListView : public QTableView, public DocumentObserver, public CommandTarget
{
    Q_OBJECT

public:
    CURLListView(ViewContext context, QWidget* parent = nullptr);
    ~CURLListView() override;

    void OnUpdate(DocumentObserver* sender, Hint hint, CUpdateHint* hintObject) override;

    // Drops every pointer into the document, which is about to be emptied.
    void Release();

    bool HasCommand(Command id) const override;
    void OnCommand(Command id) override;
    bool OnUpdateCommand(CommandState& state) override;

    URLListModel* Model() const { return m_model; }
    QHeaderView* header() const { return horizontalHeader(); }
    int ItemCount() const;
    bool HasWatermark() const { return !m_watermark.isNull(); }
    // Rows selected, in ascending order.
    std::vector<int> SelectedRows() const;
    std::vector<CURLItem*> SelectedRecords() const;
    // Selects the record's row and brings it into view; false when the list does not show it.
    bool SelectRecord(const CURLItem* record);

    // Keeps the rows whose record holds every word of the text (the find box).
    void SetFindText(const QString& text);

    // Column widths, order, shown columns and sort, kept between runs.
    void RestoreColumns(const SettingsStore& settings);
    void StoreColumns(SettingsStore& settings) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void MarkSelectedDeleted();
    void AppendKeepingPlace(const std::vector<CURLItem*>& records);
    // A record's cells changed: a sorted list, the find box and the problem rule may have its row
    // to move, add or take away.
    void ApplyChange(CQueryItem& search, CURLItem* record);
    // The records appended and changed in one piece of news, placed together.
    void ApplyNews();
    // Widens the ID column when it is narrower than the largest ID needs; a load looks again.
    void FitIDColumn(int64_t largestID, bool loaded);
    // Every row is as high as the first one shown, as in a list.
    void FitRowHeight();
    CURLItem* FirstSelectedRecord() const;

    ViewContext m_context;
    URLListModel* m_model;
    QImage m_watermark;
    int m_idDigits = 0; // the digits the ID column was last fitted to
    bool m_rowHeightFitted = false;
    // Between NewsBegins and NewsEnds: what the news named so far.
    bool m_inNews = false;
    std::vector<CURLItem*> m_newsAppended;
    std::vector<CURLItem*> m_newsChanged;
};
