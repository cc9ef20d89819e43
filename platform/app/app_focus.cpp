#include "platform/app/app_focus.h"

#include "platform/core/event_stream.h"

namespace platform {

void AppFocus::SetFocused(bool focused) {
    if (_focused == focused) return;
    _focused = focused;
    Report();
}

void AppFocus::SetInBackground(bool background) {
    if (_background == background) return;
    _background = background;
    Report();
}

void AppFocus::Reset() {
    _focused = true;
    _background = false;
}

void AppFocus::SetObserver(std::function<void()> observer) { _observer = std::move(observer); }

void AppFocus::Report() {
    EventStream::Emit("app_focus", {{"focused", _focused}, {"background", _background}});
    if (_observer) _observer();
}

}  // namespace platform
