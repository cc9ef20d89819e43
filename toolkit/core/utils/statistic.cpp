/*
 * Folds each value into running figures without keeping the samples.
 */
#include "toolkit/core/utils/statistic.h"

namespace Orvane::Core {

void Statistic::AddValue(float value) {
    // Otherwise the zero defaults would count: a first 5 would leave _min at 0.
    if (_totalInput < 1) _min = _max = value;
    _total += value;
    ++_totalInput;
    if (value < _min) _min = value;
    else if (value > _max) _max = value;
    _avg = static_cast<float>(_total / static_cast<double>(_totalInput));
}

}  // namespace Orvane::Core
