#pragma once
// LevelFileWatch: the designer's loop. While a level chosen on the command
// line plays with a renderer, the file of the level on screen is looked at
// twice a second of real time (its modification time and size, nothing
// read). When it changed, the file is read and built aside first: a file that
// builds is loaded in place of the level, behind the cover, from the very
// document that was checked; one that does not is named in the log with its
// fault, and the level on screen plays on.
#include <string>

namespace LevelFileWatch {

constexpr double kPollSeconds = 0.5;

// Watches the level file `path` (a build-list path) from now on, through a
// frame hook that polls (again: replaces it).
void Start(const std::string& path);
// One look at the file, whatever the time (the hook calls it every kPollSeconds).
void Poll();

}  // namespace LevelFileWatch
