// standalone: the whole program. The engine's own components and hooks come
// from RegisterPlatform; the toolkit's and this game's register themselves.
#include "platform/app/app.h"
#include "platform/platform_registry.h"

int main(int argc, char** argv) { return platform::App::Main(argc, argv, platform::RegisterPlatform); }
