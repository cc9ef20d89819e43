#pragma once
// Connection: the handle a subscription hands back. Destroying it (or calling
// Disconnect) removes exactly that listener, so a lambda can always be taken
// off again; Release lets the listener stay for as long as its source lives.
//
//   Connection c = EventHandler::Connect("door_open", listener);
//   ...                                   // c goes out of scope: listener removed
//
// A connection outliving its source does nothing when it ends. Moving keeps
// the one subscription; copying is not allowed.
#include <functional>
#include <memory>
#include <utility>

namespace Orvane::Core {

class Connection {
public:
    Connection() noexcept = default;
    // `source` tells whether the source still exists; `disconnect` removes the listener.
    Connection(std::weak_ptr<const void> source, std::function<void()> disconnect) noexcept
        : _source(std::move(source)), _disconnect(std::move(disconnect)) {}
    Connection(Connection&& o) noexcept
        : _source(std::move(o._source)), _disconnect(std::exchange(o._disconnect, nullptr)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            _source = std::move(o._source);
            _disconnect = std::exchange(o._disconnect, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    // Removes the listener now; nothing when already done or the source is gone.
    void Disconnect() noexcept {
        auto disconnect = std::exchange(_disconnect, nullptr);
        if (!disconnect) return;
        if (auto keep = _source.lock()) disconnect();
        _source.reset();
    }
    // Keeps the listener subscribed and forgets it.
    void Release() noexcept {
        _disconnect = nullptr;
        _source.reset();
    }
    // True until disconnected or released, while the source exists.
    bool IsConnected() const noexcept { return _disconnect && !_source.expired(); }

private:
    std::weak_ptr<const void> _source;
    std::function<void()> _disconnect;
};

}  // namespace Orvane::Core
