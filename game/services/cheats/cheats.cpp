/*
 * Gathers cheats from their configs and sorts them into the categories of the popup. CheatConfig
 * joins its own cheats with those of the shared configs, and BuildCheatCategories asks the
 * category config which categories each cheat's mask names. Null cheats pass through the gathering
 * and the checks, and are dropped only in the sorting.
 */
#include "game/services/cheats/cheats.h"

#include <algorithm>
#include <charconv>

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/log/log.h"

namespace Tidewell {

std::optional<int32_t> ParseCheatInteger(std::string_view text) {
  int32_t value = 0;
  const char* const end = text.data() + text.size();
  // Reading stops at the first character that is no digit, so "12a" leaves stop short of end and
  // gives nothing. A leading space or plus sign is refused as well, and "3000000000" fails as out
  // of range.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

Cheats CheatConfig::GetCheats() const {
  Cheats cheats = _cheats;
  // An empty slot becomes a null cheat instead of being skipped, so BuildCheatCategories still
  // gets to report it.
  for (const auto& other : _otherCheats) cheats.push_back(other ? other->Cheat() : nullptr);
  return cheats;
}

namespace {

// What is wrong with one cheat as an entry of a config, under the entry's name.
void CheckCheat(const Ref<ICheat>& cheat, const std::string& field, std::vector<std::string>& problems) {
  if (!cheat) return;
  if (IsBlank(cheat->Name())) problems.push_back(field + ": a cheat needs its label");
  if (cheat->Category().IsNothing()) problems.push_back(field + ": a cheat needs a category");
}

}  // namespace

std::vector<std::string> SingleCheatConfig::Validate() const {
  std::vector<std::string> problems;
  CheckCheat(_cheat, "_cheat", problems);
  return problems;
}

std::vector<std::string> CheatConfig::Validate() const {
  std::vector<std::string> problems;
  for (size_t index = 0; index < _cheats.size(); ++index)
    CheckCheat(_cheats[index], Format("{0}[{1}]", "_cheats", index), problems);
  return problems;
}

std::vector<std::string> CheatCategoryConfig::Validate() const {
  if (_categories.empty()) return {"_categories: the popup needs its categories"};
  return {};
}

std::vector<CheatCategoryKey> CheatCategoryConfig::GetCategories(CheatCategory category) const {
  std::vector<CheatCategoryKey> keys;
  // The second bound keeps the shift below the 32 bits of the mask. A mask of 5 has bits 0 and 2
  // set and gives the first and the third category.
  for (size_t index = 0; index < _categories.size() && index < MaxCategories; ++index)
    if (category.Intersect(static_cast<int>(1u << index)))
      keys.push_back({_categories[index]._name, _categories[index]._order, _categories[index]._color});
  return keys;
}

CheatCategories BuildCheatCategories(const Cheats& cheats, const ICheatCategoryConfig& config) {
  std::vector<std::pair<CheatCategoryKey, Cheats>> lists;
  Ref<ICheat> previous;
  for (const auto& cheat : cheats) {
    if (!cheat) {
      Log::Error(previous ? "Found null reference cheat! Previous cheat: " + previous->Name()
                          : std::string("Found null reference cheat!"));
      continue;
    }
    // Set only for a real cheat, so the error names the last good entry before the gap, even after
    // several nulls in a row.
    previous = cheat;
    for (const CheatCategoryKey& key : config.GetCategories(cheat->Category())) {
      // The whole key is compared: categories that share a name but differ in order or colour stay
      // apart. A cheat with two bits set lands in two lists.
      auto list = std::ranges::find(lists, key, &std::pair<CheatCategoryKey, Cheats>::first);
      if (list == lists.end()) list = lists.insert(lists.end(), {key, {}});
      list->second.push_back(cheat);
    }
  }
  CheatCategories categories;
  for (auto& [key, list] : lists) categories.push_back(New<SimpleCheatCategory>(key, std::move(list)));
  // Stable: categories of one order keep the order in which their first cheat was met.
  for (size_t sorted = 1; sorted < categories.size(); ++sorted)
    for (size_t at = sorted; at > 0 && categories[at - 1]->Order() > categories[at]->Order(); --at)
      std::swap(categories[at - 1], categories[at]);
  return categories;
}

REGISTER_STORED(BaseCheat);
REGISTER_STORED(ExecuteCommandCheat);
REGISTER_CHECKED_STORED(SingleCheatConfig);
REGISTER_CHECKED_STORED(CheatConfig);
REGISTER_CHECKED_STORED(CheatCategoryConfig);

}  // namespace Tidewell
