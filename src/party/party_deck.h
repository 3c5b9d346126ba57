#pragma once
// The questions of a party: drawn from the built-in banks of the category-list game's
// scene, so a party plays the categories a player already knows by name. A phone shows
// words only, so picture questions stay in the single-player games.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "party/room.h"

namespace trivium {
class Log;
}

namespace trivium::party {

struct PartyCategory {
  std::string name;  // as the category screen shows it
  std::string bank;  // the resource path, without extension ("banks/general")
};

// Reads a resource's bytes by its path with extension ("scenes/category-list.json").
using ReadResource = std::function<std::optional<std::string>(const std::string& path)>;

// The built-in categories of a category-list scene's buttons, in the scene's order.
std::vector<PartyCategory> CategoriesOfScene(const std::string& sceneJson);

// `count` questions drawn evenly across `categories` (all of them when empty), with their
// four-choice answers shuffled, by a seed: the same seed deals the same party. Text-only
// questions with two or four choices; a bank that cannot be read is left out with a log
// line. Fewer questions when the banks hold fewer.
std::vector<PartyQuestion> DealParty(const std::vector<PartyCategory>& categories, std::size_t count,
                                     std::uint64_t seed, const ReadResource& read, Log& log);

}  // namespace trivium::party
