/*
 * Passes one notice to the notification service as a D-Bus method call, after checking that the
 * service is registered.
 */
#include "platform/ui/DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

namespace DesktopNotification
{

bool Send(const QString& summary, const QString& body)
{
    static const QString Service = QStringLiteral("org.freedesktop.Notifications");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(Service))
        return false;
    // The service matches arguments by order and type: 0u, unsigned, replaces no earlier notice,
    // and -1 leaves the display time to the service.
    QDBusMessage call = QDBusMessage::createMethodCall(Service, QStringLiteral("/org/freedesktop/Notifications"),
                                                       Service, QStringLiteral("Notify"));
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
    call << QStringLiteral("Brenvale") << 0u << QStringLiteral("brenvale") << summary << body << QStringList()
         << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("brenvale")}} << -1;
    // True means the message was queued; no reply is read.
    return bus.send(call);
}

} // namespace DesktopNotification
