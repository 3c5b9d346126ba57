/*
 * Builds a party's questions in two steps: the scene's JSON is walked for its named banks, then
 * those banks are read, filtered and dealt. Each readable bank becomes a shuffled pool, the pools
 * are drawn from in turn, and the answers and the final order are shuffled. All draws come from
 * one seeded generator in a fixed order, so adding, removing or moving a draw changes what an
 * existing seed deals.
 */
#include "party/party_deck.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/log.h"
#include "core/services/random.h"
#include "questions/playable_bank.h"

namespace trivium::party {
namespace {

// Visits an element's own components before its children, depth first, which keeps the scene's
// order. A component without a name or a bank path is passed over.
void CollectCategories(const nlohmann::json& element, std::vector<PartyCategory>& out) {
  if (!element.is_object()) return;
  if (const auto components = element.find("components"); components != element.end() && components->is_array()) {
    for (const auto& c : *components) {
      if (!c.is_object() || c.value("type", "") != "Demo1XmlDownloader") continue;
      const std::string name = c.value("Name", ""), bank = c.value("OfflinePath", "");
      if (!name.empty() && !bank.empty()) out.push_back({name, bank});
    }
  }
  if (const auto children = element.find("children"); children != element.end() && children->is_array()) {
    for (const auto& child : *children) CollectCategories(child, out);
  }
}

std::optional<PartyQuestion> Playable(const Velmora& q, const std::string& category) {
  if (HasPicture(q) || !q.Question || q.Question->empty()) return std::nullopt;
  if (q.Answer.size() != 2 && q.Answer.size() != 4) return std::nullopt;
  PartyQuestion out{*q.Question, {}, -1, category};
  for (const auto& a : q.Answer) {
    // The size before the push is this choice's index, so a right answer in third place gives 2.
    // The first one marked correct counts.
    if (a.Correct && out.correct < 0) out.correct = static_cast<int>(out.choices.size());
    out.choices.push_back(a.Choices.value_or(""));
  }
  if (out.correct < 0) return std::nullopt;
  return out;
}

}  // namespace

std::vector<PartyCategory> CategoriesOfScene(const std::string& sceneJson) {
  std::vector<PartyCategory> out;
  // With exceptions turned off, text that does not parse comes back as a discarded value, and the
  // result is an empty list.
  const auto scene = nlohmann::json::parse(sceneJson, nullptr, false);
  if (scene.is_discarded()) return out;
  if (const auto elements = scene.find("elements"); elements != scene.end() && elements->is_array()) {
    for (const auto& e : *elements) CollectCategories(e, out);
  }
  return out;
}

std::vector<PartyQuestion> DealParty(const std::vector<PartyCategory>& categories, std::size_t count,
                                     std::uint64_t seed, const ReadResource& read, Log& log) {
  SeededRandom random(seed);
  std::vector<std::vector<PartyQuestion>> pools;
  for (const auto& category : categories) {
    const auto bytes = read(category.bank + ".xml");
    if (!bytes) {
      log.Warning("The party leaves out " + category.name + ": its bank " + category.bank + ".xml cannot be read.");
      continue;
    }
    auto bank = ReadPlayableBank(*bytes, category.bank, log);
    if (!bank) continue;
    std::vector<PartyQuestion> pool;
    for (const auto& q : bank->Quizes) {
      if (auto p = Playable(q, category.name)) pool.push_back(std::move(*p));
    }
    // Fisher-Yates with the game's own uniform draw, so every platform deals alike.
    for (int i = static_cast<int>(pool.size()) - 1; i > 0; --i) std::swap(pool[i], pool[random.Range(0, i + 1)]);
    if (!pool.empty()) pools.push_back(std::move(pool));
  }
  std::vector<PartyQuestion> dealt;
  // Round the categories so that a mix alternates rather than playing one bank first.
  for (std::size_t round = 0; dealt.size() < count; ++round) {
    bool any = false;
    for (auto& pool : pools) {
      if (round < pool.size() && dealt.size() < count) {
        dealt.push_back(std::move(pool[round]));
        any = true;
      }
    }
    if (!any) break;
  }
  for (auto& q : dealt) {
    // Two-choice questions keep the bank's order. For four choices the right text is remembered
    // first, because the shuffle moves it and its index has to be found again.
    if (q.choices.size() != 4) continue;
    const std::string right = q.choices[static_cast<std::size_t>(q.correct)];
    for (int i = 3; i > 0; --i) std::swap(q.choices[i], q.choices[random.Range(0, i + 1)]);
    q.correct = static_cast<int>(std::find(q.choices.begin(), q.choices.end(), right) - q.choices.begin());
  }
  // The mix is dealt category by category; the questions themselves come in a shuffled order.
  for (int i = static_cast<int>(dealt.size()) - 1; i > 0; --i) std::swap(dealt[i], dealt[random.Range(0, i + 1)]);
  return dealt;
}

}  // namespace trivium::party
