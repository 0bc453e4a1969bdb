#include "records/CQueryItem.h"

int32_t CQueryItem::PagesVisited() const
{
    int32_t visited = 0;
    for (const auto& item : URLItems)
        visited += item->State == URL_STATE_DONE ? 1 : 0;
    return visited;
}

int64_t CQueryItem::DownloadedBytes() const
{
    int64_t bytes = 0;
    for (const auto& item : URLItems)
        bytes += item->Length;
    return bytes;
}
