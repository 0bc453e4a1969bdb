/*
 * Totals over a search's records, recomputed by a full walk at each call, so no counter has to
 * follow changes to the list.
 */
#include "records/CQueryItem.h"

int32_t CQueryItem::PagesVisited() const
{
    int32_t visited = 0;
    for (const auto& item : URLItems)
        visited += item->State == URLState::Done ? 1 : 0;
    return visited;
}

int64_t CQueryItem::DownloadedBytes() const
{
    int64_t bytes = 0;
    for (const auto& item : URLItems)
        bytes += item->Length;
    return bytes;
}

RecordCounts CQueryItem::Counts() const
{
    RecordCounts counts;
    counts.records = int64_t(URLItems.size());
    // A Done record adds to checked or visited, never both; PagesVisited equals their sum.
    for (const auto& item : URLItems) {
        (item->Checked ? counts.checked : counts.visited) += item->State == URLState::Done;
        counts.bytes += item->Length;
    }
    return counts;
}
