// quellix in a browser page (the web build); the page runs the frames.
#include "game/core/game_registry.h"
#include "platform/web/browser_loop.h"

int main(int argc, char** argv) { return platform::RunInBrowser(argc, argv, RegisterGame); }
