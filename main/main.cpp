// quellix: the game's program.
#include "game/core/game_registry.h"
#include "platform/app/app.h"

int main(int argc, char** argv) { return platform::App::Main(argc, argv, RegisterGame); }
