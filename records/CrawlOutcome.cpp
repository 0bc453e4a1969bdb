/*
 * Sorts a search's records into outcome counts and words them for the user. Of fills the counts in
 * one walk and notes a failed start record; Text and StartFailureText only read what it left.
 */
#include "records/CrawlOutcome.h"

#include "records/CQueryItem.h"
#include "records/RecordStatusText.h"

namespace
{

std::string Counted(int64_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

CrawlOutcome CrawlOutcome::Of(const CQueryItem& search)
{
    CrawlOutcome outcome;
    for (const auto& record : search.URLItems) {
        // The order matters, since each record lands in the first group that fits: a broken link
        // is not also counted as without an answer. A Done record with another code than Ok that
        // neither test claims ends up as waiting.
        if (RecordStatusText::IsBrokenLink(*record))
            ++outcome.broken;
        else if (RecordStatusText::HasFailed(*record)) {
            ++outcome.withoutAnswer;
            if (record->Code == URLCode::InvalidCA)
                ++outcome.unverifiedCertificates;
        } else if (record->State == URLState::Done && record->Code == URLCode::Ok)
            ++(record->Checked ? outcome.checked : outcome.pages);
        else if (record->State != URLState::None)
            ++outcome.waiting;
    }
    // The start URL's record is the search's first, the one without a parent.
    if (!search.URLItems.empty()) {
        const CURLItem& first = *search.URLItems.front();
        // The outcome points into the search, so it must not be used after that record is deleted.
        if (!first.Parent && RecordStatusText::HasFailed(first))
            outcome.failedStart = &first;
    }
    return outcome;
}

std::string CrawlOutcome::Text() const
{
    // One page, no broken links and two failures, one of them a certificate, read "Done: 1 page, 0
    // broken links, 2 without an answer (1 certificate could not be verified)".
    std::string text = "Done: " + Counted(pages, "page", "pages") + ", ";
    if (checked > 0)
        text += std::to_string(checked) + " checked, ";
    text += Counted(broken, "broken link", "broken links") + ", " +
            Counted(withoutAnswer, "without an answer", "without an answer");
    if (unverifiedCertificates > 0)
        text += " (" + Counted(unverifiedCertificates, "certificate", "certificates") + " could not be verified)";
    if (waiting > 0)
        text += ", " + std::to_string(waiting) + " waiting for the next Start";
    return text;
}

std::string CrawlOutcome::StartFailureText(bool httpsAllowed) const
{
    if (!failedStart)
        return {};
    return "The start URL could not be fetched:\n" + failedStart->URL + "\n" +
           RecordStatusText::ProblemText(*failedStart, httpsAllowed);
}
