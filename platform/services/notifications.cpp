/*
 * Keeps notification channels and a schedule in two SQLite tables, and reports changes to the
 * schedule on the events stream. A channel has to be registered before a notification can be sent
 * on it; since channels are stored too, one from an earlier launch still counts. The command at
 * the end reads the same tables through the same class and prints them.
 */
#include "platform/services/notifications.h"

#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/database.h"

#include <ostream>

namespace platform {

// IF NOT EXISTS keeps the rows of earlier launches, but it also means that editing a column list
// here does not alter a table that already exists.
Notifications::Notifications(Database& db) : _db(db) {
    _db.Exec(
        "CREATE TABLE IF NOT EXISTS notification_channels ("
        " id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL,"
        " importance INTEGER NOT NULL, description TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS notifications ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL,"
        " title TEXT NOT NULL, text TEXT NOT NULL, large_icon TEXT NOT NULL,"
        " fire_time INTEGER NOT NULL)");  // Unix seconds
}

void Notifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) {
        Log::Error("Notifications: a channel needs an id");
        return;
    }
    // The values rely on the column order of the CREATE TABLE statement. The importance is stored
    // as its number, so changing the enum's values would change the meaning of saved rows.
    _db.Prepare("INSERT OR REPLACE INTO notification_channels VALUES (?, ?, ?, ?)")
        .Bind(0, channel.id)
        .Bind(1, channel.name)
        .Bind(2, static_cast<int>(channel.importance))
        .Bind(3, channel.description)
        .Run();
}

std::int64_t Notifications::SendNotification(const Notification& n, std::string_view channelId) {
    Statement known = _db.Prepare("SELECT 1 FROM notification_channels WHERE id = ?");
    // Step yields a row only when the id exists. The table has no foreign key, so this query is
    // what ties a notification to a known channel.
    if (!known.Bind(0, channelId).Step()) {
        Log::Error("Notifications: channel \"" + std::string(channelId) +
                   "\" is not registered; notification \"" + n.title + "\" not scheduled");
        return 0;
    }
    bool ok = _db.Prepare(
                     "INSERT INTO notifications (channel, title, text, large_icon, fire_time) "
                     "VALUES (?, ?, ?, ?, ?)")
                  .Bind(0, channelId)
                  .Bind(1, n.title)
                  .Bind(2, n.text)
                  .Bind(3, n.largeIcon)
                  .Bind(4, WallClock::UnixSeconds(n.fireTime))
                  .Run();
    // AUTOINCREMENT ids start at 1, which leaves 0 free to mean failure. The event is emitted only
    // after the insert succeeded.
    if (!ok) return 0;
    // SQLite keeps this value per connection, so it must be read before another insert runs on
    // `_db`.
    Statement id = _db.Prepare("SELECT last_insert_rowid()");
    id.Step();
    EventStream::Emit("notification_scheduled", {{"channel", std::string(channelId)},
                                                 {"title", n.title},
                                                 {"text", n.text},
                                                 {"fire_time", WallClock::LocalIso8601(n.fireTime)}});
    return id.Int(0);
}

void Notifications::CancelAllNotifications() {
    // Channels stay registered, so new notifications can be sent straight away.
    _db.Exec("DELETE FROM notifications");
    EventStream::Emit("notifications_cancelled");
}

std::vector<ScheduledNotification> Notifications::ListScheduled() const {
    std::vector<ScheduledNotification> list;
    // No filter on time: rows whose time has passed are listed while they are in the table. The id
    // settles the order of equal times.
    Statement s = _db.Prepare(
        "SELECT id, channel, title, text, large_icon, fire_time FROM notifications "
        "ORDER BY fire_time, id");
    while (s.Step())
        list.push_back({s.Int(0), s.Text(1),
                        {s.Text(2), s.Text(3), s.Text(4), WallClock::FromUnixSeconds(s.Int(5))}});
    return list;
}

std::vector<NotificationChannel> Notifications::Channels() const {
    std::vector<NotificationChannel> list;
    Statement s = _db.Prepare(
        "SELECT id, name, importance, description FROM notification_channels ORDER BY id");
    while (s.Step())
        list.push_back({s.Text(0), s.Text(1), static_cast<Importance>(s.Int(2)), s.Text(3)});
    return list;
}

void PrintScheduled(std::ostream& out, const std::vector<ScheduledNotification>& list) {
    for (auto& s : list)
        out << s.channel << '\t' << s.notification.title << '\t' << s.notification.text << '\t'
            << s.notification.largeIcon << '\t' << WallClock::LocalIso8601(s.notification.fireTime)
            << '\n';
}

int RunNotificationsCommand(std::ostream& out, std::string_view dataDirOverride) {
    // Declared before `notifications`, which holds a reference to the database, and so destroyed
    // after it.
    auto db = Database::Open(DatabaseFile(ResolveDataDirectory(dataDirOverride)));
    Notifications notifications(*db);
    PrintScheduled(out, notifications.ListScheduled());
    return 0;
}

}  // namespace platform
