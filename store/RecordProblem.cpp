/*
 * Judges one record at a time from its stored fields. The title and description rules go through
 * IsPage first, so images, failed fetches and waiting records are not reported as lacking either.
 */
#include "store/RecordProblem.h"

#include "records/CURLItem.h"
#include "records/RecordStatusText.h"

namespace RecordProblems
{

bool IsPage(const CURLItem& item)
{
    if (item.State != URLState::Done || item.Code != URLCode::Ok)
        return false;
    // Only a text page with status 200 keeps a length: older files tell a page that way, some
    // without its status either.
    if (item.ContentType.empty())
        return item.Length > 0 && (item.Status == 200 || item.Status == 0);
    // The media type is compared whole, so a stored value with parameters after it would not count
    // as a page.
    return item.Status == 200 && (item.ContentType == "text/html" || item.ContentType == "application/xhtml+xml");
}

bool HasOwnProblem(RecordProblem problem, const CURLItem& item)
{
    switch (problem) {
    case RecordProblem::All:
        return true;
    case RecordProblem::Broken:
        return RecordStatusText::IsBrokenLink(item);
    case RecordProblem::NoAnswer:
        // Broken links are taken out so that a record matches either Broken or NoAnswer, not both.
        return RecordStatusText::HasFailed(item) && !RecordStatusText::IsBrokenLink(item);
    case RecordProblem::Redirects:
        return item.Redirect != 0;
    case RecordProblem::MissingTitle:
        return IsPage(item) && item.Title.empty();
    case RecordProblem::DuplicateTitle:
        return IsPage(item) && !item.Title.empty();
    case RecordProblem::MissingDescription:
        return IsPage(item) && item.Description.empty();
    }
    // Reached only by a number outside the enum, which then filters nothing out.
    return true;
}

} // namespace RecordProblems
