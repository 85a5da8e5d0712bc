// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "shell/desktop/notifier.h"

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
        when_capabilities_known(bus, [this, n] {
            QDBusConnection bus = QDBusConnection::sessionBus();
            if (n.thread.isEmpty()) {
                send(bus, n);
                return;
            }
            Thread& thread = thread_of(n.thread);
            // The service has not yet said which id the one before got: this one waits for it,
            // or it would go out as a second notification beside the first. Only the newest
            // waits.
            if (thread.in_flight) {
                thread.waiting = n;
                return;
            }
            send(bus, n);
        });
    }

    void tell(const QString& summary, const QString& body) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return;
        listen(bus);
        when_capabilities_known(bus, [this, summary, body] { send_notice(summary, body); });
    }

  private slots:
    void on_action(uint id, const QString& action) {
        // Only the newest notification of each thread is still on screen; the others it replaced.
        if (id == 0 || action != "default") return;
        for (const Thread& thread : threads_)
            if (id == thread.last_id) emit activated(thread.kind);
        if (const auto it = std::ranges::find(standing_, id, &Standing::id); it != standing_.end())
            emit activated(it->kind);
    }

    // Another service took the name (or none has it now): its ids are not ours to replace, and
    // it may read markup otherwise.
    void on_service_changed() {
        for (Thread& thread : threads_) thread.last_id = 0;
        standing_.clear();
        if (!asking_capabilities_) reads_markup_.reset();
    }

  private:
    struct Thread {
        QString name;
        // The id the service gave our latest notification on it, the one a newer one replaces,
        // and what that notification was of.
        uint last_id = 0;
        AlertKind kind = AlertKind::Quake;
        bool in_flight = false;
        std::optional<DesktopNotification> waiting{};
        // When it was last told on, in notifications told.
        std::uint64_t used = 0;
    };

    // A thread's state, made the first time it is told on; of many, the one told on longest ago
    // is forgotten.
    Thread& thread_of(const QString& name) {
        ++told_;
        auto it = std::ranges::find(threads_, name, &Thread::name);
        if (it == threads_.end()) {
            if (threads_.size() >= THREAD_LIMIT) {
                auto oldest = threads_.end();
                for (auto t = threads_.begin(); t != threads_.end(); ++t)
                    if (!t->in_flight && (oldest == threads_.end() || t->used < oldest->used))
                        oldest = t;
                if (oldest != threads_.end()) threads_.erase(oldest);
            }
            threads_.push_back({name});
            it = std::prev(threads_.end());
        }
        it->used = told_;
        return *it;
    }

    // Runs `then` once the service has said whether it reads markup in a body: asked once, and
    // not waited for, so that sending never blocks.
    void when_capabilities_known(QDBusConnection& bus, std::function<void()> then) {
        if (reads_markup_) return then();
        until_known_.push_back(std::move(then));
        if (asking_capabilities_) return;
        asking_capabilities_ = true;
        const QDBusMessage call =
            QDBusMessage::createMethodCall(SERVICE, PATH, INTERFACE, "GetCapabilities");
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* done) {
                    done->deleteLater();
                    const QDBusPendingReply<QStringList> reply = *done;
                    asking_capabilities_ = false;
                    auto waiting = std::exchange(until_known_, {});
                    // No service to answer: none to show them either, and they are dropped as
                    // a notification to no one would be; the next one asks again.
                    if (reply.isError()) return;
                    reads_markup_ = reply.value().contains("body-markup");
                    for (const auto& then : waiting) then();
                });
    }

    // A body carries names from outside (feed places, labels): where the service reads markup,
    // they must not become links or pictures.
    QString body_text(const QString& body) const {
        return reads_markup_.value_or(false) ? body.toHtmlEscaped() : body;
    }

    void send_notice(const QString& summary, const QString& body) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, PATH, INTERFACE, "Notify");
        const QVariantMap hints{
            {"desktop-entry", QString(APP_ID)},
            {"urgency", QVariant::fromValue(static_cast<uchar>(1))},
            {"suppress-sound", true},
        };
        call << QString("Nimbrel") << 0u << QString(APP_ID) << summary << body_text(body)
             << QStringList{} << hints << -1;
        bus.asyncCall(call);
    }

    void send(QDBusConnection& bus, const DesktopNotification& n) {
        QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, PATH, INTERFACE, "Notify");
        QVariantMap hints{
            {"desktop-entry", QString(APP_ID)},
            {"urgency", QVariant::fromValue(static_cast<uchar>(n.critical ? 2 : 1))},
        };
        // The sound is the desktop's own, named from its sound theme.
        if (n.sound)
            hints.insert("sound-name", n.critical ? "dialog-warning" : "dialog-information");
        else
            hints.insert("suppress-sound", true);
        const uint replaces = n.thread.isEmpty() ? 0U : thread_of(n.thread).last_id;
        call << QString("Nimbrel") << replaces << QString(APP_ID) << n.summary << body_text(n.body)
             << QStringList{"default", "Show"} << hints << -1;
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        if (n.thread.isEmpty()) {
            connect(watcher, &QDBusPendingCallWatcher::finished, this,
                    [this, kind = n.kind](QDBusPendingCallWatcher* done) {
                        done->deleteLater();
                        const QDBusPendingReply<uint> reply = *done;
                        if (reply.isError()) return;
                        standing_.push_back({reply.value(), kind});
                        if (standing_.size() > STANDING_LIMIT) standing_.pop_front();
                    });
            return;
        }
        thread_of(n.thread).in_flight = true;
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, name = n.thread, kind = n.kind](QDBusPendingCallWatcher* done) {
                    done->deleteLater();
                    Thread& thread = thread_of(name);
                    thread.in_flight = false;
                    const QDBusPendingReply<uint> reply = *done;
                    if (!reply.isError()) {
                        thread.last_id = reply.value();
                        thread.kind = kind;
                    }
                    if (!thread.waiting) return;
                    const DesktopNotification next = std::move(*thread.waiting);
                    thread.waiting.reset();
                    notify(next);
                });
    }

    void listen(QDBusConnection& bus) {
        if (owner_watcher_ == nullptr) {
            owner_watcher_ = new QDBusServiceWatcher(
                SERVICE, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
            connect(owner_watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
                    &FreedesktopNotifier::on_service_changed);
        }
        if (listening_) return;
        listening_ = bus.connect(SERVICE, PATH, INTERFACE, "ActionInvoked", this,
                                 SLOT(on_action(uint, QString)));
    }

    bool listening_ = false;
    QDBusServiceWatcher* owner_watcher_ = nullptr;
    std::optional<bool> reads_markup_;
    bool asking_capabilities_ = false;
    std::vector<std::function<void()>> until_known_;
    // The kinds' threads at the watched place and one per event beside it: far fewer than this.
    static constexpr std::size_t THREAD_LIMIT = 64;
    std::deque<Thread> threads_;
    std::uint64_t told_ = 0;
    // Notifications that replace none, whose "Show" is still heard; the oldest are forgotten.
    struct Standing {
        uint id;
        AlertKind kind;
    };
    static constexpr std::size_t STANDING_LIMIT = 64;
    std::deque<Standing> standing_;
};

}  // namespace

Notifier* make_desktop_notifier(QObject* parent) {
    return new FreedesktopNotifier(parent);
}

}  // namespace nimbrel

#include "notifier_freedesktop.moc"
