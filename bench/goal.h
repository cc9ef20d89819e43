#pragma once
// A benchmark's goals, reported beside its figures: a counter with each
// goal's value and a label saying whether each figure met it, so a run that
// misses says so in its own output.
//   bench::Goals(state).AtMost("engine_vs_plain", ratio, 1.05);
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace bench {

class Goals {
public:
    explicit Goals(benchmark::State& state) : _state(state) {}
    Goals(const Goals&) = delete;
    Goals& operator=(const Goals&) = delete;
    ~Goals() {
        if (!_state.error_occurred()) _state.SetLabel(_label);
    }
    // `value` meets the goal when it is at most `limit`.
    Goals& AtMost(const std::string& name, double value, double limit) {
        _state.counters["goal_" + name] = limit;
        char text[160];
        std::snprintf(text, sizeof text, "%s%s %.3g <= %.3g %s", _label.empty() ? "" : "; ", name.c_str(), value,
                      limit, value <= limit ? "goal met" : "goal MISSED");
        _label += text;
        return *this;
    }

    // A figure shown beside its baseline with no goal of its own.
    Goals& None(const std::string& why) {
        _label += (_label.empty() ? "no goal: " : "; no goal: ") + why;
        return *this;
    }

private:
    benchmark::State& _state;
    std::string _label;
};

}  // namespace bench
