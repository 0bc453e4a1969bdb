/*
 * Saves a header's section widths, visual order, hidden columns and sort indicator as settings and
 * puts them back. Numbers and Text convert between the stored comma-separated form and vectors.
 * Widths and hidden columns go by logical column, the order by visual position. FillColumnMenu
 * changes just the live header; the settings follow when Store is called.
 */
#include "views/ListColumnLayout.h"

#include <algorithm>

#include "platform/Settings.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStringList>
#include <algorithm>

namespace
{

// One part that is no number empties the result: "80,x,120" gives {} and not {80,120}, which would
// hand 120 to the wrong column.
std::vector<int> Numbers(const std::string& text)
{
    std::vector<int> numbers;
    for (const QString& part : QString::fromStdString(text).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        if (!ok)
            return {};
        numbers.push_back(number);
    }
    return numbers;
}

std::string Text(const std::vector<int>& numbers)
{
    QStringList parts;
    for (int number : numbers)
        parts << QString::number(number);
    return parts.join(QLatin1Char(',')).toStdString();
}

} // namespace

namespace ListColumnLayout
{

// The header needs its model first, as the stored lists are applied to the sections it has at this
// moment.
void Restore(QHeaderView& header, const SettingsStore& settings, const Settings::ColumnLayoutSettings& layout)
{
    const int count = header.count();
    const std::vector<int> widths = Numbers(settings.Get(layout.widths));
    for (int column = 0; column < count && column < int(widths.size()); ++column) {
        // A width of 0 or less means none is known, so the column keeps the one it has.
        if (widths[size_t(column)] > 0)
            header.resizeSection(column, widths[size_t(column)]);
    }
    const std::vector<int> order = Numbers(settings.Get(layout.order));
    std::vector<bool> placed(size_t(count), false);
    for (int visual = 0; visual < count && visual < int(order.size()); ++visual) {
        const int column = order[size_t(visual)];
        if (column < 0 || column >= count || placed[size_t(column)])
            break; // a damaged list: keep the rest as it is
        placed[size_t(column)] = true;
        // The column was not placed before, so it stands at this position or further on, and
        // moving it leaves the earlier positions as they are. For "2,0,1", column 2 goes to the
        // front and the other two already follow in order.
        header.moveSection(header.visualIndex(column), visual);
    }
    const std::vector<int> hidden = Numbers(settings.Get(layout.hidden));
    // A layout stored before a column existed has no width for it: such a column stays as the list
    // starts it (a new one hidden), the ones the layout knows are shown unless it hides them.
    for (int column = 0; column < count && column < int(widths.size()); ++column) {
        if (std::find(hidden.begin(), hidden.end(), column) == hidden.end())
            header.setSectionHidden(column, false);
    }
    // Counted after the loop above, which may have shown columns again.
    int shown = count - header.hiddenSectionCount();
    for (int column : hidden) {
        // One column has to stay visible: with three shown and "0,1,2" stored, 0 and 1 are hidden
        // and 2 stays. A number listed twice is counted once.
        if (column >= 0 && column < count && !header.isSectionHidden(column) && shown > 1) {
            header.setSectionHidden(column, true);
            --shown;
        }
    }
    const int sortColumn = settings.Get(layout.sortColumn);
    const bool descending = settings.Get(layout.sortOrder) != 0;
    // -1 is the header's value for no sort column.
    if (sortColumn >= -1 && sortColumn < count)
        header.setSortIndicator(sortColumn, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void Store(const QHeaderView& header, SettingsStore& settings, const Settings::ColumnLayoutSettings& layout)
{
    // Read before the new widths replace them, because hidden columns take theirs from here.
    const std::vector<int> before = Numbers(settings.Get(layout.widths));
    std::vector<int> widths;
    std::vector<int> order;
    std::vector<int> hidden;
    for (int column = 0; column < header.count(); ++column) {
        // A hidden column reports no width: the stored one stays, else 0 leaves it at its default.
        const int stored = column < int(before.size()) ? before[size_t(column)] : 0;
        widths.push_back(header.isSectionHidden(column) ? stored : header.sectionSize(column));
        // Here the loop counter is a visual position, and the entry is the column shown there.
        order.push_back(header.logicalIndex(column));
        if (header.isSectionHidden(column))
            hidden.push_back(column);
    }
    settings.Set(layout.widths, Text(widths));
    settings.Set(layout.order, Text(order));
    settings.Set(layout.hidden, Text(hidden));
    settings.Set(layout.sortColumn, header.sortIndicatorSection());
    settings.Set(layout.sortOrder, header.sortIndicatorOrder() == Qt::DescendingOrder ? 1 : 0);
}

void FillColumnMenu(QMenu& menu, QHeaderView& header)
{
    const int shown = header.count() - header.hiddenSectionCount();
    // Entries follow the order on screen, but the action keeps the logical column, which moving
    // sections does not change.
    for (int visual = 0; visual < header.count(); ++visual) {
        const int column = header.logicalIndex(visual);
        const QString title = header.model()->headerData(column, Qt::Horizontal).toString();
        QAction* action = menu.addAction(title);
        action->setCheckable(true);
        action->setChecked(!header.isSectionHidden(column));
        action->setEnabled(header.isSectionHidden(column) || shown > 1);
        // Connected after setChecked, so setting the initial state does not touch the header. With
        // the header as context, the connection ends when the header is destroyed.
        QObject::connect(action, &QAction::toggled, &header,
                         [&header, column](bool on) { header.setSectionHidden(column, !on); });
    }
}

} // namespace ListColumnLayout
