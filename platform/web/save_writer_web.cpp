// The page's save writer: a page has one thread, so each hand-over commits
// at once on it, to the SQLite file in the browser's memory; the page then
// copies the data folder into IndexedDB (Module.quellix.syncStore). The copy
// is one IndexedDB transaction, so a failed one leaves the last good copy;
// it is reported once, as a failed disk write is, and tried again with the
// next commit. Each copy's end is the event "store_synced" (ok: true/false).
#include "platform/storage/save_writer.h"

#include <emscripten.h>

#include <utility>

#include "platform/core/event_stream.h"
#include "platform/storage/database.h"

namespace platform {
namespace {

std::vector<SaveWriter::Message> g_pageMessages;
bool g_syncFailing = false;

EM_JS(void, quellix_web_sync_store, (), {
    if (Module.quellix && Module.quellix.syncStore) Module.quellix.syncStore();
});

}  // namespace

SaveWriter::SaveWriter(std::string file) : _file(std::move(file)) {}

SaveWriter::~SaveWriter() {
    _stop = true;
    if (_pending) Flush();
}

void SaveWriter::Submit(const StoreValues& values) {
    _pending = values;
    ++_submitted;
    Run();
}

std::vector<SaveWriter::Message> SaveWriter::TakeMessages() {
    std::vector<Message> out = std::exchange(_messages, {});
    for (auto& m : g_pageMessages) out.push_back(std::move(m));
    g_pageMessages.clear();
    return out;
}

std::optional<StoreValues> SaveWriter::TakeCommitted() { return std::exchange(_committed, std::nullopt); }

bool SaveWriter::Flush(std::chrono::milliseconds) {
    if (_pending) Run();
    return _written >= _submitted;
}

void SaveWriter::Run() {
    if (!_pending) return;
    std::string error;
    std::unique_ptr<Database> db = Database::Connect(_file, &error);
    const bool ok = db && WriteStoreValues(*db, *_pending);
    if (!ok && db) error = db->TakeLastError();
    if (ok && _lastFailed) _messages.push_back({false, "KeyValueStore: saving to " + _file + " works again"});
    if (!ok && !_lastFailed)
        _messages.push_back({true, "KeyValueStore: saving to " + _file + " failed" +
                                       (error.empty() ? "" : " (" + error + ")") +
                                       "; the values stay in memory and are saved again when possible"});
    _lastFailed = !ok;
    if (!ok) return;  // kept pending for the next hand-over
    _written = _submitted;
    _committed = std::exchange(_pending, std::nullopt);
    quellix_web_sync_store();
}

}  // namespace platform

// The page's IndexedDB copy failed (ok 0: quota, private mode...) or works again (ok 1).
extern "C" EMSCRIPTEN_KEEPALIVE void quellix_web_store_synced(int ok, const char* why) {
    using platform::g_syncFailing;
    if (!ok && !g_syncFailing)
        platform::g_pageMessages.push_back({true, std::string("KeyValueStore: the browser's storage (IndexedDB) refused the save") +
                                                      (why && *why ? std::string(" (") + why + ")" : std::string()) +
                                                      "; the last saved progress is kept and saving is tried again"});
    if (ok && g_syncFailing) platform::g_pageMessages.push_back({false, "KeyValueStore: the browser's storage works again"});
    g_syncFailing = !ok;
    platform::EventStream::Emit("store_synced", {{"ok", ok != 0}});
}
