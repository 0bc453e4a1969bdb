#pragma once

#include <QLoggingCategory>
#include <QString>

#include <string_view>

// Why the crawl did what it did: one line per decision, one category per subsystem, each silent
// unless turned on (QT_LOGGING_RULES="brenvale.*.debug=true", or brenvale-cli --verbose). While a
// category is off, qCDebug costs its test alone: its arguments are not even evaluated.
Q_DECLARE_LOGGING_CATEGORY(lcFetch)    // "brenvale.fetch": each fetch's end
Q_DECLARE_LOGGING_CATEGORY(lcDispatch) // "brenvale.dispatch": hosts made to wait, retries
Q_DECLARE_LOGGING_CATEGORY(lcRobots)   // "brenvale.robots": robots.txt read, pages it refuses
Q_DECLARE_LOGGING_CATEGORY(lcStore)    // "brenvale.store": the steps of a save and their failures
Q_DECLARE_LOGGING_CATEGORY(lcFilter)   // "brenvale.filter": links not followed, and by which rule

namespace DecisionLog
{

// Every category of the program at debug level.
inline constexpr const char* AllOnRules = "brenvale.*.debug=true";

// Lines of the categories begin with the time and the category; QT_MESSAGE_PATTERN still wins.
void UseMessagePattern();
// Turns every category on; QT_LOGGING_RULES still wins over it.
void TurnAllOn();
// A URL as a log line may show it: never with its password.
QString SafeURL(std::string_view url);

} // namespace DecisionLog
