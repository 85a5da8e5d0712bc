#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <array>

#include "notifier.h"

namespace nimbrel {

namespace {

constexpr const char* SERVICE = "org.freedesktop.Notifications";
constexpr const char* PATH = "/org/freedesktop/Notifications";
constexpr const char* INTERFACE = "org.freedesktop.Notifications";
// The installed icon and desktop entry are both named after the application id.
constexpr const char* APP_ID = "org.nimbrel.Nimbrel";

// The freedesktop notification service, spoken to over the session bus. The bus is first
// reached when the first alert is told, not at start.
class FreedesktopNotifier : public Notifier {
    Q_OBJECT

  public:
    using Notifier::Notifier;

    void notify(const DesktopNotification& n) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return;
        listen(bus);
        const auto kind = static_cast<std::size_t>(n.kind);
        QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, PATH, INTERFACE, "Notify");
        const QVariantMap hints{
            {"desktop-entry", QString(APP_ID)},
            {"urgency", QVariant::fromValue(static_cast<uchar>(n.critical ? 2 : 1))},
        };
        call << QString("Nimbrel") << last_id_[kind] << QString(APP_ID) << n.summary << n.body
             << QStringList{"default", "Show"} << hints << -1;
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, kind](QDBusPendingCallWatcher* done) {
                    done->deleteLater();
                    const QDBusPendingReply<uint> reply = *done;
                    if (reply.isError()) return;  // the next alert tries again
                    last_id_[kind] = reply.value();
                });
    }

  private slots:
    void on_action(uint id, const QString& action) {
        // Only the newest notification of each kind is still on screen; the others it replaced.
        for (std::size_t kind = 0; kind < last_id_.size(); ++kind)
            if (id != 0 && id == last_id_[kind] && action == "default")
                emit activated(static_cast<AlertKind>(kind));
    }

  private:
    void listen(QDBusConnection& bus) {
        if (listening_) return;
        listening_ = bus.connect(SERVICE, PATH, INTERFACE, "ActionInvoked", this,
                                 SLOT(on_action(uint, QString)));
    }

    bool listening_ = false;
    // Per kind, the id the service gave our latest notification: the one a newer one replaces.
    std::array<uint, 3> last_id_{};
};

}  // namespace

Notifier* make_desktop_notifier(QObject* parent) {
    return new FreedesktopNotifier(parent);
}

}  // namespace nimbrel

#include "notifier_freedesktop.moc"
