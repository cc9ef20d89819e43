#pragma once
// Statistic: a running minimum, maximum, mean, count and sum.
//
//   Orvane::Core::Statistic frameTimes;
//   frameTimes.AddValue(dt);   // frameTimes._avg, ._max ...
#include <cstdint>

namespace Orvane::Core {

class Statistic {
public:
    float _min = 0.0f;
    float _max = 0.0f;
    float _avg = 0.0f;
    int64_t _totalInput = 0;
    double _total = 0.0;

    void AddValue(float value);
};

}  // namespace Orvane::Core
