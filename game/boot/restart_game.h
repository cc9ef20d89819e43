#pragma once
// RestartGame: a button that sends the player back to the first level.
#include "platform/core/component.h"

class RestartGame : public platform::Component {
public:
    // Loads level 0 behind the transition with the win picture.
    void RestartGameClicked();
};
