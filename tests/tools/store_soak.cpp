// Saves new generations of every key without pause until it is killed, and
// writes the events stream to standard output: "store_committed" (the writer
// thread, `async`) or "store_save" (the old path on this thread, `sync`)
// says which generation is on disk. scripts/kill-during-save.sh kills it;
// scripts/power-cut.sh traces a run of SAVES saves, after which it waits for
// the last commit and ends.
//   store_soak DATA_DIR async|sync [KEYS] [SAVES]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/database.h"
#include "platform/storage/key_value_store.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: store_soak DATA_DIR async|sync [KEYS] [SAVES]\n");
        return 2;
    }
    const bool async = std::string(argv[2]) == "async";
    const int keys = argc > 3 ? std::atoi(argv[3]) : 20;
    const int saves = argc > 4 ? std::atoi(argv[4]) : -1;  // -1: until killed
    platform::EventStream::EnableStdout(true);
    auto db = platform::Database::Open(platform::DatabaseFile(platform::ResolveDataDirectory(argv[1])));
    platform::KeyValueStore store(*db);
    int generation = store.GetInt("GENERATION", 0);
    for (int n = 0; saves < 0 || n < saves; ++n) {
        ++generation;
        for (int i = 0; i < keys; ++i) store.SetInt("KEY_" + std::to_string(i), generation);
        store.SetInt("GENERATION", generation);
        if (async) store.Save();
        else store.SaveNow();
        store.Poll();
        platform::Log::Clear();
        std::this_thread::sleep_for(std::chrono::microseconds(500));  // about a frame's other work
    }
    store.Flush();
    return 0;
}
