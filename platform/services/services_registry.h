#pragma once
namespace platform {
// Plugs the services into the app: starts them from the command line
// (--data-dir, --lang, --ads), adds `quellix notifications`, and runs
// ServicesSystem::Update in the frame loop's Services stage. Once per process.
void RegisterServices();
}  // namespace platform
