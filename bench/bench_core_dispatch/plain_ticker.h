#pragma once
// The baseline's classes live in their own translation unit, so the
// benchmark's loop cannot see the concrete type and must make each call.
#include <memory>

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
    virtual int Ticks() const = 0;
};

std::unique_ptr<PlainBase> MakePlainTicker();
