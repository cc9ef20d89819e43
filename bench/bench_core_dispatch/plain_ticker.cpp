/*
 * Counts Update calls in a type that callers can reach only through PlainBase.
 */
#include "plain_ticker.h"

namespace {
struct PlainTicker final : PlainBase {
    int ticks = 0;
    void Update() override { ++ticks; }
    int Ticks() const override { return ticks; }
};
}  // namespace

std::unique_ptr<PlainBase> MakePlainTicker() { return std::make_unique<PlainTicker>(); }
