#pragma once

#include <QString>

// A message from the program in the desktop's notification area, sent to the freedesktop
// notification service on the session bus. Sending never waits for the service.
namespace DesktopNotification
{

// Sends the notice; false, and nothing shown, where no session bus or notification service runs.
bool Send(const QString& summary, const QString& body);

} // namespace DesktopNotification
