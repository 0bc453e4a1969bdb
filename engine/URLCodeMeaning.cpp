/*
 * Puts the result of a fetch into English words. URLResultText chooses by the record's State and
 * asks URLCodeMeaning for words only when the state is done and the Code is not Ok, so a failed
 * fetch also counts as done here.
 */
#include "engine/URLCodeMeaning.h"

#include "engine/CURLItem.h"

std::string URLCodeMeaning(int32_t code)
{
    switch (code) {
    case URLCode::Ok:
        return "OK";
    case URLCode::OfflineCancelled:
        return "Cancelled: not connected";
    case URLCode::Timeout:
        return "Time-out";
    case URLCode::InternalError:
        return "Internal error";
    case URLCode::UnsupportedScheme:
        return "Unsupported address";
    case URLCode::NameNotResolved:
        return "Host name not resolved";
    case URLCode::InvalidCA:
        return "Certificate not trusted";
    case URLCode::Cancelled:
        return "Cancelled";
    case URLCode::CannotConnect:
        return "Cannot connect";
    case URLCode::ConnectionAborted:
        return "Connection aborted";
    case URLCode::ConnectionReset:
        return "Connection reset";
    case URLCode::InvalidServerResponse:
        return "Invalid server response";
    case URLCode::RedirectFailed:
        return "Redirect failed";
    case URLCode::SecurityChannelError:
        return "Secure connection failed";
    case URLCode::RobotsDisallowed:
        return "Refused by robots.txt";
    case URLCode::RobotsUnreachable:
        return "Not fetched: the host's robots.txt could not be read";
    case URLCode::RetryLater:
        return "The server asked to wait (Retry-After); to be fetched once more";
    // A code with none of the names above is still shown by its number: a value of 1234 without a
    // name gives "Error 1234".
    default:
        return "Error " + std::to_string(code);
    }
}

std::string URLResultText(const CURLItem& record)
{
    switch (record.State) {
    case URL_STATE_WAITING:
        return "Waiting";
    case URL_STATE_LOADING:
        return "Loading";
    case URL_STATE_DONE:
        if (record.Code == URLCode::Ok)
            return "Done";
        // The number follows the words in brackets, so a timed-out record reads "Time-out (n)",
        // with n its Code.
        return URLCodeMeaning(record.Code) + " (" + std::to_string(record.Code) + ")";
    // Any other state gives an empty text.
    default:
        return {};
    }
}
