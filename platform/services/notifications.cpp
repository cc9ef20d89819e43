/*
 * Stores notification channels and scheduled notifications in two database tables and lists them
 * again. Changes go through Write, either at once or, between HoldChanges and CommitChanges, as
 * one batch collected in `_held`. While a batch is held, the lookups and lists combine it with the
 * tables, so callers see the state as it will be after the commit. A channel must be registered
 * before a notification is sent to it.
 */
#include "platform/services/notifications.h"

#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/database.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace platform {

Notifications::Notifications(Database& db) : _db(db) {
    // Runs at each construction and leaves existing tables alone. AUTOINCREMENT keeps the ids of
    // deleted rows from being given out again, and HoldChanges reads the sequence behind it.
    _db.Exec(
        "CREATE TABLE IF NOT EXISTS notification_channels ("
        " id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL,"
        " importance INTEGER NOT NULL, description TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS notifications ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL,"
        " title TEXT NOT NULL, text TEXT NOT NULL, large_icon TEXT NOT NULL,"
        " fire_time INTEGER NOT NULL)");  // Unix seconds
}

Notifications::~Notifications() {
    // A batch still held is written rather than lost, so the database must be usable until here.
    if (_held) CommitChanges();
}

namespace {
void EmitScheduled(const ScheduledNotification& s) {
    EventStream::Emit("notification_scheduled", {{"channel", s.channel},
                                                 {"title", s.notification.title},
                                                 {"text", s.notification.text},
                                                 {"fire_time", WallClock::LocalIso8601(s.notification.fireTime)}});
}
}  // namespace

bool Notifications::Write(const std::vector<NotificationChannel>& channels, bool cancelAll,
                          std::vector<ScheduledNotification>& sent) {
    return _db.Transaction([&] {
        Statement channel = _db.Prepare("INSERT OR REPLACE INTO notification_channels VALUES (?, ?, ?, ?)");
        for (auto& c : channels) {
            // The importance is stored as its number and cast back in Channels, so renumbering the
            // enum would change the meaning of saved rows.
            if (!channel.Bind(0, c.id).Bind(1, c.name).Bind(2, static_cast<int>(c.importance)).Bind(3, c.description).Run())
                return false;
            channel.Reset();
        }
        // Deleting comes before the inserts, so a batch that cancels and then schedules keeps its
        // new notifications.
        if (cancelAll && !_db.Exec("DELETE FROM notifications")) return false;
        Statement insert = _db.Prepare(
            "INSERT INTO notifications (id, channel, title, text, large_icon, fire_time) VALUES (?, ?, ?, ?, ?, ?)");
        for (auto& s : sent) {
            if (s.id != 0) insert.Bind(0, s.id);  // else NULL: the next id
            if (!insert.Bind(1, s.channel)
                     .Bind(2, s.notification.title)
                     .Bind(3, s.notification.text)
                     .Bind(4, s.notification.largeIcon)
                     .Bind(5, WallClock::UnixSeconds(s.notification.fireTime))
                     .Run())
                return false;
            // Hands the row's id back through `sent`, where SendNotification reads it.
            s.id = _db.LastInsertId();
            insert.Reset();
        }
        return true;
    });
}

void Notifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) {
        Log::Error("Notifications: a channel needs an id");
        return;
    }
    if (_held) {
        // The last registration of an id wins, as INSERT OR REPLACE does in the table.
        std::erase_if(_held->channels, [&](const NotificationChannel& c) { return c.id == channel.id; });
        _held->channels.push_back(channel);
        return;
    }
    std::vector<ScheduledNotification> none;
    if (!Write({channel}, false, none))
        Log::Error("Notifications: channel \"" + channel.id + "\" could not be registered");
}

bool Notifications::ChannelKnown(std::string_view id) const {
    // Held channels are not in the table yet, but a notification in the same batch may already
    // name them.
    if (_held)
        for (auto& c : _held->channels)
            if (c.id == id) return true;
    Statement known = _db.Prepare("SELECT 1 FROM notification_channels WHERE id = ?");
    return known.Bind(0, id).Step();
}

std::int64_t Notifications::SendNotification(const Notification& n, std::string_view channelId) {
    if (!ChannelKnown(channelId)) {
        Log::Error("Notifications: channel \"" + std::string(channelId) +
                   "\" is not registered; notification \"" + n.title + "\" not scheduled");
        return 0;
    }
    ScheduledNotification s{0, std::string(channelId), n};
    if (_held) {
        // The id is fixed now and Write inserts the row under it, so the caller can use it before
        // the commit.
        s.id = _held->nextId++;
        _held->sent.push_back(s);
    } else {
        std::vector<ScheduledNotification> sent{s};
        if (!Write({}, false, sent)) {
            Log::Error("Notifications: notification \"" + n.title + "\" could not be saved; not scheduled");
            return 0;
        }
        s.id = sent[0].id;
    }
    // In both modes the event goes out here; with a batch held, the row itself follows at the
    // commit.
    EmitScheduled(s);
    return s.id;
}

void Notifications::CancelAllNotifications() {
    if (_held) {
        // The flag makes Write delete the saved rows, and clearing `sent` drops what this batch
        // scheduled so far. Later sends in the batch survive, and nextId goes on counting.
        _held->cancelAll = true;
        _held->sent.clear();
    } else {
        std::vector<ScheduledNotification> none;
        if (!Write({}, true, none)) {
            Log::Error("Notifications: the scheduled notifications could not be cancelled");
            return;
        }
    }
    EventStream::Emit("notifications_cancelled");
}

void Notifications::HoldChanges() {
    // A second call keeps the batch already begun.
    if (_held) return;
    _held = Held{};
    // Ids as the table would give them, so the ones returned stay true.
    Statement last = _db.Prepare(
        "SELECT MAX(COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'notifications'), 0),"
        " COALESCE((SELECT MAX(id) FROM notifications), 0))");
    // SQLite's two-argument MAX gives NULL if either side is NULL, hence the COALESCE to 0; the
    // sequence has no row until the first insert. If it stands at 7 and the table is empty after a
    // cancellation, the next id is 8.
    if (last.Step()) _held->nextId = last.Int(0) + 1;
}

bool Notifications::CommitChanges() {
    if (!_held) return true;
    // Taken out before writing, so holding ends whether or not the write succeeds, and a failed
    // batch is not kept for another try.
    Held held = std::move(*_held);
    _held.reset();
    if (Write(held.channels, held.cancelAll, held.sent)) return true;
    Log::Error("Notifications: the new schedule could not be saved; the notifications scheduled before are kept");
    return false;
}

std::vector<ScheduledNotification> Notifications::ListScheduled() const {
    std::vector<ScheduledNotification> list;
    // A held cancellation hides the saved rows. Nothing filters on the time, so notifications
    // whose time has passed are listed too.
    if (!_held || !_held->cancelAll) {
        Statement s = _db.Prepare("SELECT id, channel, title, text, large_icon, fire_time FROM notifications");
        while (s.Step())
            list.push_back({s.Int(0), s.Text(1),
                            {s.Text(2), s.Text(3), s.Text(4), WallClock::FromUnixSeconds(s.Int(5))}});
    }
    if (_held) list.insert(list.end(), _held->sent.begin(), _held->sent.end());
    std::sort(list.begin(), list.end(), [](const ScheduledNotification& a, const ScheduledNotification& b) {
        // Equal times are ordered by id, so the order does not depend on how the rows were read.
        return std::pair(a.notification.fireTime, a.id) < std::pair(b.notification.fireTime, b.id);
    });
    return list;
}

std::vector<NotificationChannel> Notifications::Channels() const {
    std::vector<NotificationChannel> list;
    Statement s = _db.Prepare("SELECT id, name, importance, description FROM notification_channels");
    while (s.Step())
        list.push_back({s.Text(0), s.Text(1), static_cast<Importance>(s.Int(2)), s.Text(3)});
    if (_held)
        for (auto& held : _held->channels) {
            // A held channel replaces the saved one of the same id, as the commit will do.
            std::erase_if(list, [&](const NotificationChannel& c) { return c.id == held.id; });
            list.push_back(held);
        }
    std::sort(list.begin(), list.end(),
              [](const NotificationChannel& a, const NotificationChannel& b) { return a.id < b.id; });
    return list;
}

void PrintScheduled(std::ostream& out, const std::vector<ScheduledNotification>& list) {
    for (auto& s : list)
        out << s.channel << '\t' << s.notification.title << '\t' << s.notification.text << '\t'
            << s.notification.largeIcon << '\t' << WallClock::LocalIso8601(s.notification.fireTime)
            << '\n';
}

int RunNotificationsCommand(std::ostream& out, std::string_view dataDirOverride) {
    auto db = Database::Open(DatabaseFile(ResolveDataDirectory(dataDirOverride)));
    // Constructing this creates missing tables, so a new database prints nothing. It is declared
    // after `db` and so destroyed before it.
    Notifications notifications(*db);
    PrintScheduled(out, notifications.ListScheduled());
    return 0;
}

}  // namespace platform
