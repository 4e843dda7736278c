/*
 * Answers questions about clan rules from configured tables: join penalties, emblem unlocks,
 * languages, access kinds and request limits. A lookup that finds no row falls back to a plain
 * value such as 0, an empty string or row 0 instead of failing. The penalty table has to be sorted
 * by Validate before GetPenaltyMinutes reads it. Language and access codes are first turned into a
 * row index, which then leads to the row's text. The request limit combines two configs with the
 * good's price and the player's level.
 */
#include "game/social/clans/neighborhood_config.h"

#include <algorithm>
#include <cmath>

#include "base/math/scalar.h"
#include "engine/render/sprite.h"
#include "game/commerce/bank/discount/i_beginner_discount_provider.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/localization/localization_utility.h"

namespace Tidewell {
namespace {

// Null stands for an index outside the table. The sign is tested before the cast, since a negative
// index would otherwise turn into a huge size_t.
template <class T>
const T* Row(const std::vector<T>& rows, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < rows.size() ? &rows[static_cast<size_t>(index)] : nullptr;
}

// An index without a row yields 0, the same answer as a row that requires 0 cups. Of several rows
// with one index, the first counts.
uint32_t CupsFor(const std::vector<IconUnlockData>& unlocks, uint32_t index) {
  const auto found = std::ranges::find(unlocks, index, &IconUnlockData::Index);
  return found == unlocks.end() ? 0 : found->CupsRequired;
}

}  // namespace

JoinPenaltyTime JoinPenaltyTime::FromJson(const Json& json) {
  // The current name wins when a record holds both; a field found under neither name keeps its
  // default.
  const auto field = [&](std::string_view name, std::string_view older) {
    const Json* value = json.Find(name);
    return value ? value : json.Find(older);
  };
  JoinPenaltyTime row;
  if (const Json* count = field("ExitCount", "_count")) row.ExitCount = count->As<uint32_t>();
  if (const Json* minutes = field("Minutes", "_minutes")) row.Minutes = minutes->As<uint32_t>();
  if (const Json* multiply = field("Multiply", "_multiply")) row.Multiply = multiply->As<bool>();
  return row;
}

Json JoinPenaltyTime::ToJson() const {
  return Json::Object({{"ExitCount", ExitCount}, {"Minutes", Minutes}, {"Multiply", Multiply}});
}

// The loop runs to the end and keeps the last row that fits, so the rows must ascend by ExitCount.
// With rows for 1 and 4 quits, a count of 5 picks the row for 4.
int32_t NeighborhoodConfig::GetPenaltyMinutes(int32_t count) const {
  const JoinPenaltyTime* applies = nullptr;
  for (const JoinPenaltyTime& row : _joinPenaltyTime)
    if (static_cast<int64_t>(row.ExitCount) <= count) applies = &row;
  if (!applies) return 0;
  // A multiplying row with 60 minutes gives 120 at a count of 5, as 60 * (5 - 3). The product is
  // formed in 64 bits and then clamped, so a long wait cannot wrap and a count below 3 gives 0.
  const int64_t minutes = applies->Multiply ? int64_t{applies->Minutes} * (count - 3) : int64_t{applies->Minutes};
  return static_cast<int32_t>(std::clamp<int64_t>(minutes, 0, INT32_MAX));
}

uint32_t NeighborhoodConfig::GetCupsCountForIcon(uint32_t index) const { return CupsFor(_iconsUnlock, index); }

uint32_t NeighborhoodConfig::GetCupsCountForShapes(uint32_t index) const { return CupsFor(_shapesUnlock, index); }

// Matches the exact cup count: a part that needs 50 cups is found at 50 but not at 51. One reward
// is returned, and an icon goes before a shape with the same requirement.
NeighborhoodConfig::Reward NeighborhoodConfig::IsHaveRewardsForCups(uint32_t cups) const {
  if (const auto icon = std::ranges::find(_iconsUnlock, cups, &IconUnlockData::CupsRequired);
      icon != _iconsUnlock.end())
    return {true, "icons", icon->Index};
  if (const auto shape = std::ranges::find(_shapesUnlock, cups, &IconUnlockData::CupsRequired);
      shape != _shapesUnlock.end())
    return {true, "shapes", shape->Index};
  return {};
}

std::string NeighborhoodConfig::GetLanguageCode(ClanLanguage language) const {
  const CodeKeyPair* row = Row(_languages, language.Index);
  return row ? row->Code : std::string();
}

std::string NeighborhoodConfig::GetLocalizationKeyForLanguage(ClanLanguage language) const {
  const CodeKeyPair* row = Row(_languages, language.Index);
  return row ? row->LocalizationKey : std::string();
}

std::string NeighborhoodConfig::GetLocalizationKeyForLanguage(std::string_view code) const {
  return GetLocalizationKeyForLanguage(CreateClanLanguage(code));
}

ClanLanguage NeighborhoodConfig::CreateClanLanguage(std::string_view code) const {
  // An empty code counts as blank too, because all_of holds for an empty range. The cast is needed
  // because isspace is undefined for negative char values.
  const bool isBlank = std::ranges::all_of(code, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
  const std::string current = isBlank ? LocalizationUtility::CurrentLanguageCode() : std::string();
  for (size_t index = 0; index < _languages.size(); ++index) {
    const std::string& rowCode = _languages[index].Code;
    // A given code may be just a part of the row's code: "de" finds "de-DE". The game's own
    // language has to match in full.
    if (isBlank ? rowCode == current : rowCode.contains(code)) return {static_cast<int32_t>(index)};
  }
  // Row 0 is the fallback even for an empty table; the getters then return an empty string through
  // Row.
  return {0};
}

std::string NeighborhoodConfig::GetLocalizationKeyForAccess(ClanAccess access) const {
  const CodeKeyPair* row = Row(_accesses, access.Index);
  return row ? row->LocalizationKey : std::string();
}

std::string NeighborhoodConfig::GetLocalizationKeyForAccess(std::string_view code) const {
  return GetLocalizationKeyForAccess(ClanAccess::Decode(code));
}

// Const, yet it reorders the mutable penalty table that GetPenaltyMinutes depends on. The returned
// list is empty, whatever the rows hold.
std::vector<std::string> NeighborhoodConfig::Validate() const {
  // An insertion sort keeps rows of one count in their order; the table is a few rows long.
  for (size_t i = 1; i < _joinPenaltyTime.size(); ++i)
    for (size_t j = i; j > 0 && _joinPenaltyTime[j].ExitCount < _joinPenaltyTime[j - 1].ExitCount; --j)
      std::swap(_joinPenaltyTime[j], _joinPenaltyTime[j - 1]);
  return {};
}

NeighborhoodGroupsConfig::Limits NeighborhoodGroupsConfig::GetRequestNumberMultiplierAndMaximumNumber(
    const Ref<ItemConsumableConfig>& consumable) const {
  for (const Ref<NeighborhoodRequestConsumableGroup>& group : _neighborhoodRequestConsumableGroups)
    if (group && std::ranges::find(group->ConsumableConfigs(), consumable) != group->ConsumableConfigs().end())
      return {group->RequestNumberMultiplier(), group->RequestMaximumNumber()};
  return {_requestNumberMultiplier, _requestMaxNumber};
}

REGISTER_STORED(ClanIconConfig);
REGISTER_CHECKED_STORED(NeighborhoodConfig);
REGISTER_STORED(NeighborhoodRequestConsumableGroup);
REGISTER_STORED(NeighborhoodGroupsConfig);

// The config must not be null. The two loads run one after the other because the first yields the
// reference for the second.
Task<int> NeighborhoodRequests::LoadMaximumRequestConsumablesAmount(Ref<ItemConsumableConfig> config) {
  const auto clans = co_await Global::Config::Manager::LoadNeighborhoodConfig();
  const auto groups = co_await Load<NeighborhoodGroupsConfig>(clans->GroupsConfig());
  const auto [multiplier, maximum] = groups->GetRequestNumberMultiplierAndMaximumNumber(config);
  const float price = static_cast<float>(config->GetDiamondPrice(1, GetConsumablesPurchaseDiscount(config->Uid())));
  const float level = static_cast<float>(Session::Provider::Get<IUserLevelProvider>()->LevelCount());
  // With a multiplier of 1, level 50 and a price of 20 give 2.5, cut to 2; level 10 gives 0.5, cut
  // to 0 and raised to 1. A price of 0 makes the quotient infinite or NaN, which also ends as 1.
  const float amount = multiplier * level / price;
  const int count = std::isfinite(amount) ? std::max(1, TruncateToInt(amount)) : 1;
  co_return std::min(count, maximum);
}

}  // namespace Tidewell
