#pragma once
// MinMaxSliderAttribute: marks a range field (a glm::vec2 of min and max)
// whose ends lie within `min` and `max`, for tools that edit fields. Declare
// it beside the field:
//
//   glm::vec2 _spawnDelay{0.5f, 1.5f};
//   static constexpr MinMaxSliderAttribute _spawnDelayRange{0.0f, 5.0f};
//
// It has no namespace, like the editor attributes it stands for.
class MinMaxSliderAttribute {
public:
    const float max;
    const float min;
    constexpr MinMaxSliderAttribute(float min_, float max_) : max(max_), min(min_) {}
};
