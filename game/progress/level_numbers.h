#pragma once
// How a level index reads to the player. Past the last level the list comes
// round again: index n plays entry n % count, and shows as that entry's
// number in round n / count + 1 ("Level 1, round 2", never "Level 61").
#include <string>
#include <string_view>

struct LevelNumbers {
    // The entry of a list of `count` levels that index `index` plays (index >= 0).
    static int Slot(int index, int count) { return count > 0 ? index % count : index; }
    // 1 for the first time through the list, 2 for the second...
    static int Round(int index, int count) { return count > 0 ? index / count + 1 : 1; }
    // The number the player sees for index `index`.
    static int Shown(int index, int count) { return Slot(index, count) + 1; }

    // `pattern` with "{0}" and "{1}" replaced: Format("Level {0}, round {1}", 4, 2).
    static std::string Format(std::string_view pattern, int first, int second = 0);
    // The term in the player's language with its numbers put in (before the
    // right-to-left fixing, so digits land where the sentence puts them).
    static std::string Localized(std::string_view term, int first, int second = 0);
};
