#pragma once
// The level rule in one place: a level is passed with five right answers for each of its
// number (level 1 takes 5, level 2 takes 10, ...), counted from the start of the level.

namespace trivium {

constexpr int RightAnswersToPassLevel(int level) { return level * 5; }

}  // namespace trivium
