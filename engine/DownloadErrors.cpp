/*
 * Folds libcurl's many result codes into the few error numbers a record keeps. It is a plain
 * mapping without state, in which only the unsupported-protocol and malformed-URL results depend
 * on redirecting.
 */
#include "engine/DownloadErrors.h"

#include "records/CURLItem.h"

URLCode DownloadErrorNumber(CURLcode result, bool redirecting)
{
    switch (result) {
    case CURLE_OK:
        return URLCode::Ok;
    case CURLE_UNSUPPORTED_PROTOCOL: // also an answer that is not HTTP at all
        // The same result has two meanings: while a redirect is followed, its target is to blame;
        // otherwise the server's answer is.
        return redirecting ? URLCode::RedirectFailed : URLCode::InvalidServerResponse;
    case CURLE_URL_MALFORMAT:
        return redirecting ? URLCode::RedirectFailed : URLCode::UnsupportedScheme;
    case CURLE_TOO_MANY_REDIRECTS:
        return URLCode::RedirectFailed;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
        return URLCode::NameNotResolved;
    case CURLE_COULDNT_CONNECT:
        return URLCode::CannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return URLCode::Timeout;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return URLCode::InvalidServerResponse;
    case CURLE_BAD_CONTENT_ENCODING: // also an encoding this libcurl does not know
        return URLCode::BadContentEncoding;
    case CURLE_PARTIAL_FILE: // the connection closed before the announced length arrived
    case CURLE_SEND_ERROR:
        return URLCode::ConnectionAborted;
    case CURLE_RECV_ERROR:
        return URLCode::ConnectionReset;
    case CURLE_ABORTED_BY_CALLBACK:
        return URLCode::Cancelled;
    case CURLE_PEER_FAILED_VERIFICATION:
        return URLCode::InvalidCA;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    // A certificate file that cannot be loaded counts as a channel error, apart from a server
    // certificate that failed verification above.
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_USE_SSL_FAILED:
        return URLCode::SecurityChannelError;
    // Results not listed, including codes a newer libcurl may add, end here.
    default:
        return URLCode::InternalError;
    }
}
