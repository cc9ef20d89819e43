#pragma once
// ChosenLevel: `quellix play --level N` and `--level-file FILE` start the game
// in that level instead of the saved one. N counts from 1, as the level label
// shows it. A file that is not in the level list plays after the last level.
// Such a session is a trial: it never writes the player's progress. With a
// renderer (window or offscreen) the level on screen reloads when its file
// changes (LevelFileWatch).
#include <string>

class LevelController;

namespace ChosenLevel {

// Adds the command-line check and the start-up step (RegisterGame calls it).
void Register();
// True when the command line chose a level.
bool Active();
// The level index to start in; adds the chosen file to the level list when it is not in it.
int StartIndex(LevelController& controller);
// The build-list path of a level file given by hand: "assets/…" as scene
// entries name scenes, with ".." out of the asset folder where it lies elsewhere.
std::string BuildPath(const std::string& file);
// How messages name a build path: a file outside the asset folder by its own path.
std::string ShownPath(const std::string& buildPath);
// `text` with the build path, where it appears, named as ShownPath names it.
std::string Shown(std::string text, const std::string& buildPath);

}  // namespace ChosenLevel
