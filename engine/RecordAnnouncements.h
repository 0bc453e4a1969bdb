#pragma once

#include "records/SearchList.h"
#include "store/CUpdateHint.h"

#include <optional>
#include <unordered_set>
#include <vector>

class CBrenvaleDoc;
struct CURLItem;

// The crawl's news of its search's records for the document's views: told at once, or gathered
// and told together. A crawl of thousands of pages a second would otherwise have every view redo
// its work, and the window repaint, for each page.
class RecordAnnouncements
{
public:
    explicit RecordAnnouncements(CBrenvaleDoc& document) : m_document(document) {}

    // Gathered from now on, or told at once; turning it off tells what was gathered.
    void SetGathering(bool gather);
    bool Gathering() const { return m_gathering; }
    // Hint::ItemsAppended (from position to the end of the active search's list) or
    // Hint::ItemChanged. True when it is the first one gathered since the last Tell.
    bool Add(Hint hint, URLPosition position);
    // Tells what was gathered: the appended records first, then each other changed record once.
    // Records must not move within the list while news of them is gathered.
    void Tell();
    // Forgets what was gathered: the views read the list whole (it was rebuilt, cleared or another
    // search is active), and records it named may be gone.
    void Drop();

private:
    void Announce(Hint hint, URLPosition position);

    CBrenvaleDoc& m_document;
    bool m_gathering = false;
    std::optional<URLPosition> m_appendedFrom;
    std::vector<URLPosition> m_changed;
    std::unordered_set<const CURLItem*> m_changedRecords;
};
