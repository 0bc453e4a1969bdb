#pragma once

#include <cstdint>
#include <string>

struct CQueryItem;
struct CURLItem;

// What came of a search's crawl, counted over all its records once the crawl has ended: the text
// the desktop status bar shows until the next command and the command-line tool adds to its
// summary, and whether the start URL itself failed.
struct CrawlOutcome {
    int64_t pages = 0;                     // answered, and not with a broken-link status
    int64_t checked = 0;                   // likewise, of the records only checked: not pages
    int64_t broken = 0;                    // answered with a broken-link status
    int64_t withoutAnswer = 0;             // failed with an error: no answer to show
    int64_t unverifiedCertificates = 0;    // of those, failed certificate verification
    int64_t waiting = 0;                   // queued, loading or cancelled: the next Start fetches them
    const CURLItem* failedStart = nullptr; // the start URL's record, when it failed

    static CrawlOutcome Of(const CQueryItem& search);

    bool AnyFailed() const { return broken > 0 || withoutAnswer > 0; }
    // "Done: 527 pages, 21 broken links, 61 without an answer", with the checked records, the waiting
    // records and the failed certificate checks when there are any.
    std::string Text() const;
    // Why the start URL failed, with the address and the meaning of the failure, and where to turn
    // https pages on when that is what stopped it; "" when the start URL did not fail.
    std::string StartFailureText(bool httpsAllowed) const;
};
