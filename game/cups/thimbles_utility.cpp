/*
 * Checks the cups game's config and draws the goods for one visit. GenerateItems places the
 * diamond and the jackpot first, since they use up room in the number of cups, and AddRandomItems
 * fills what is left by weighted draws. How often a diamond comes is steered by counters in the
 * daily gift model, which each generation moves on. The draw weights live for a short while in the
 * config's own stacks, so they are filled just before the draw and cleared after it.
 */
#include "game/cups/thimbles_utility.h"

#include "base/math/random.h"
#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/core/collections/random_picks.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/cups/thimbles_config.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/profile/models/update_model_command.h"
#include "game/services/content/commands/consumable_config_commands.h"

namespace Tidewell {

// Gathers all the problems instead of stopping at the first, so one run shows everything to mend
// in the config.
std::vector<std::string> ThimblesConfig::Validate() const {
  std::vector<std::string> problems;
  const auto check = [&](bool holds, std::string problem) {
    if (!holds) problems.push_back(std::move(problem));
  };
  check(_itemsQuantity > 0, "_itemsQuantity: must be above 0");
  check(!_thimblesPresets.empty(), "_thimblesPresets: the first visit's cups are required");
  for (size_t index = 0; index < _thimblesPresets.size(); ++index) {
    const std::string preset = Format("{0}[{1}]", "_thimblesPresets", index);
    // Strictly rising: indexes 1, 2, 2 are reported at the third preset.
    if (index > 0)
      check(_thimblesPresets[index - 1].Index() < _thimblesPresets[index].Index(),
            preset + "._index: must be above the one before");
    check(_thimblesPresets[index].GetItemConsumableConfig() != nullptr, preset + "._consumableConfig: required");
  }
  check(!_thimblesStacks.empty(), "_thimblesStacks: the goods to draw from are required");
  for (size_t index = 0; index < _thimblesStacks.size(); ++index)
    check(_thimblesStacks[index].Rate() > 0, Format("{0}[{1}]._rate: must be above 0", "_thimblesStacks", index));
  check(_jackpotItemConsumableConfig != nullptr, "_jackpotItemConsumableConfig: required");
  check(_triesMax > 0, "_triesMax: must be above 0");
  return problems;
}

REGISTER_CHECKED_STORED(ThimblesConfig);

namespace {

// A weight that the fill has already drawn keeps this share of itself.
constexpr float USED_WEIGHT_FACTOR = 0.01f;

// What is still allowed, spread over the generations left in the window.
float Chance(int allowed, int successes, int length, int tries) {
  // With 2 allowed in a window of 10, the first generation has a chance of 2/10. If none has come
  // after 8 tries it is 2/2, and once both have come it is 0. `tries` must stay below `length`, or
  // the divisor is no longer positive. Without the casts the division would drop the fraction.
  return static_cast<float>(allowed - successes) / static_cast<float>(length - tries);
}

int PlayerLevel() { return Session::Provider::Get<IUserLevelProvider>()->LevelCount(); }

// A stack that requires level 10 gives its secondary kind at level 9 and its primary kind from 10
// on. A stack with no fitting good keeps its entry at weight 0. The entries point into the
// config's stacks, so those must not be moved or resized during the draw.
void FillStacks(IThimblesConfig& config, const std::vector<LeveledConfig<ItemConsumableConfig>>& loaded, int level,
                std::vector<std::pair<ThimblesStack*, float>>& stackWeights) {
  for (ThimblesStack& stack : config.ThimblesStacks()) {
    const ItemConsumableKind kind = stack.RequiredLevel() > static_cast<float>(level)
                                        ? stack.SecondaryItemConsumableKind()
                                        : stack.PrimaryItemConsumableKind();
    auto& weights = stack.ItemConsumableConfigs();
    weights.clear();
    for (const auto& [configLevel, item] : loaded)
      if (item->Level() <= level && item->GetItemConsumableKind().Contains(kind)) weights.emplace_back(item, 1.0f);
    stackWeights.emplace_back(&stack, weights.empty() ? 0.0f : stack.Rate());
  }
}

// The comparison is strict because a good drawn once stands exactly at the factor, 1 x 0.01. A
// stack is therefore spent when each of its goods has been drawn at least once.
bool HasWeightLeft(const ThimblesStack::Weights& weights) {
  return std::ranges::any_of(weights, [](const auto& entry) { return entry.second > USED_WEIGHT_FACTOR; });
}

}  // namespace

// Presets without a good are skipped, so there can be fewer items than presets.
std::vector<DailyGiftItem> ThimblesUtility::PresetItems(const IThimblesConfig& thimblesConfig) {
  std::vector<DailyGiftItem> items;
  for (const ThimblesPreset& preset : thimblesConfig.ThimblesPresets())
    if (preset.GetItemConsumableConfig())
      items.push_back({.ConsumableUid = preset.GetItemConsumableConfig()->Uid(), .Priority = preset.Priority()});
  ShuffleSelf(items);
  return items;
}

Task<std::vector<DailyGiftItem>> ThimblesUtility::GenerateItems(Ref<IDailyGiftModel> dailyGiftModel,
                                                                Ref<IThimblesConfig> thimblesConfig) {
  std::vector<DailyGiftItem> items;
  AddDiamondItem(*thimblesConfig, *dailyGiftModel, items);
  AddJackpotItem(*thimblesConfig, *dailyGiftModel, items);
  co_return co_await AddRandomItems(thimblesConfig, std::move(items));
}

void ThimblesUtility::AddDiamondItem(const IThimblesConfig& thimblesConfig, const IDailyGiftModel& dailyGiftModel,
                                     std::vector<DailyGiftItem>& items) {
  const std::string diamondUid = Global::Config::Consumable::GetDiamondConfig()->Uid();
  const int tries = dailyGiftModel.DiamondTries();
  const int successes = dailyGiftModel.DiamondSuccesses();
  const float chance = Chance(thimblesConfig.DiamondMax(), successes, thimblesConfig.DiamondLength(), tries);

  int newSuccesses = successes;
  // The second roll happens only when no diamond is due. Its item has the same uid and differs
  // only in priority, and it does not count as a success.
  if (RollChance(chance)) {
    ++newSuccesses;
    items.push_back({.ConsumableUid = diamondUid, .Priority = 1});
  } else if (RollChance(thimblesConfig.FakeDiamondProbability())) {
    items.push_back({.ConsumableUid = diamondUid, .Priority = -1});
  }

  // In a window of 10, the generation that finds 9 tries is the last, and both counters go back to
  // 0. This keeps the divisor in Chance above 0 for the next one. The update is not awaited, so it
  // takes copies of the values.
  const bool windowGoesOn = tries + 1 < thimblesConfig.DiamondLength();
  UpdateModelCommand<IDailyGiftModel>([windowGoesOn, tries, newSuccesses](Ref<IDailyGiftModel> model) {
    model->SetDiamondTries(windowGoesOn ? tries + 1 : 0);
    model->SetDiamondSuccesses(windowGoesOn ? newSuccesses : 0);
  })
      .Execute()
      .Forget();
}

// The jackpot is placed whatever the counters say. Only the tries move here; JackpotReward::Give
// raises the successes, and the end of a window clears them.
void ThimblesUtility::AddJackpotItem(const IThimblesConfig& thimblesConfig, const IDailyGiftModel& dailyGiftModel,
                                     std::vector<DailyGiftItem>& items) {
  if (const auto& jackpot = thimblesConfig.JackpotItemConsumableConfig())
    items.push_back({.ConsumableUid = jackpot->Uid(), .Priority = 0});

  const int tries = dailyGiftModel.JackpotTries();
  const bool windowGoesOn = tries + 1 < thimblesConfig.JackpotLength();
  UpdateModelCommand<IDailyGiftModel>([windowGoesOn, tries](Ref<IDailyGiftModel> model) {
    model->SetJackpotTries(windowGoesOn ? tries + 1 : 0);
    if (!windowGoesOn) model->SetJackpotSuccesses(0);
  })
      .Execute()
      .Forget();
}

Task<std::vector<DailyGiftItem>> ThimblesUtility::AddRandomItems(Ref<IThimblesConfig> thimblesConfig,
                                                                 std::vector<DailyGiftItem> items) {
  const int level = PlayerLevel();
  const auto loaded = co_await LoadLeveledConsumableConfigsCommand<ItemConsumableConfig>(level).Execute();

  std::vector<std::pair<ThimblesStack*, float>> stackWeights;
  FillStacks(*thimblesConfig, loaded, level, stackWeights);

  Random random(Engine::Current().GetRandom().NextBits());
  // A negative quantity would turn into a huge unsigned number without the max.
  const size_t wanted = static_cast<size_t>(std::max(0, thimblesConfig->ItemsQuantity()));
  while (items.size() < wanted && !stackWeights.empty()) {
    // Two draws: first a stack by its rate, then a good within it by its weight.
    const size_t stackIndex =
        Detail::IndexByWeight(GetConverted(stackWeights, &std::pair<ThimblesStack*, float>::second), random);
    ThimblesStack& stack = *stackWeights.at(stackIndex).first;
    auto& weights = stack.ItemConsumableConfigs();
    if (weights.empty()) {
      // Only a spent set of stacks falls back on an empty one, and nothing could ever be drawn again.
      if (std::ranges::all_of(stackWeights, [](const auto& entry) { return entry.second <= 0; })) {
        Log::Warning(Format("[ThimblesUtility] no goods left for the cups: {0} of {1}", items.size(), wanted));
        break;
      }
      continue;
    }
    auto& drawn = weights.at(
        Detail::IndexByWeight(GetConverted(weights, &std::pair<Ref<ItemConsumableConfig>, float>::second), random));
    // Makes a repeat rare but not impossible: beside one fresh good, a drawn one has a chance of
    // 0.01 in 1.01.
    drawn.second *= USED_WEIGHT_FACTOR;
    // A spent stack gets weight 0, so the draw moves to stacks that still have fresh goods.
    if (!HasWeightLeft(weights)) stackWeights.at(stackIndex).second = 0;
    items.push_back({.ConsumableUid = drawn.first->Uid(), .Priority = 0});
  }

  // The config outlives this call, so the weights must not stay in it. There is no co_await
  // between the fill and this clearing, so another call on the same thread cannot mix its weights
  // in.
  for (ThimblesStack& stack : thimblesConfig->ThimblesStacks()) stack.ItemConsumableConfigs().clear();
  co_return items;
}

}  // namespace Tidewell
