/*
 * Turns voyage messages into analytics events. Each subscription passes Send a subtype, the
 * message's voyage and a callback; Send writes the parameters common to all of them, lets the
 * callback add its own, and then sends the event. The figures are read from the voyage when the
 * message is handled, so they show its state at that moment.
 */
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/core/global/global.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/expeditions/expedition_messages.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/voyages/expedition_context.h"

namespace Tidewell {

// Tells our own backend of each step of a voyage: a box loaded, the start, the turn, a speed-up, the arrival and the
// unloading. The events share one id and differ by their subtype.
class ExpeditionAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  Task<> OnRun() override {
    for (const auto& config :
         {Global::Config::Consumable::GetCoinConfig(), Global::Config::Consumable::GetExperienceConfig()})
      if (config) standardRewards.push_back(config->Uid());
    co_await KwlAnalyticsDataProvider::OnRun();
  }

  void OnRelease() override {
    KwlAnalyticsDataProvider::OnRelease();
    // OnRun appends, so without this a second run would hold each uid twice.
    standardRewards.clear();
  }

  // The handlers capture this, so the subscriptions must not outlive the provider.
  std::vector<Subscription> GetMessagesForRegistering() override {
    using namespace Message::Expedition;
    std::vector<Subscription> subscriptions;
    // The empty callback means that loading a box, like the start below, reports only the common
    // parameters.
    subscriptions.push_back(On<BoxLoaded>(
        [this](const BoxLoaded& message) { Send(loadBoxSubtype, message.Context, [](auto&, auto&) {}); }));
    subscriptions.push_back(On<StartedExplore>(
        [this](const StartedExplore& message) { Send(startSubtype, message.Context, [](auto&, auto&) {}); }));
    // The turn carries the rewards and the arrival time as the voyage holds them at that point; a
    // speed-up reports the same three values again, so the two can be compared.
    subscriptions.push_back(On<Returned>([this](const Returned& message) {
      Send(turnSubtype, message.Context, [this](AnalyticsParameters& parameters, const ExpeditionContext& voyage) {
        parameters.Add(rewardCoinsKey, static_cast<int32_t>(voyage.RewardCoins));
        parameters.Add(rewardXpKey, static_cast<int32_t>(voyage.RewardXp));
        parameters.Add(arrivingKey, voyage.ArrivingTime.ToText());
      });
    }));
    subscriptions.push_back(On<SpedUp>([this](const SpedUp& message) {
      Send(speedupSubtype, message.Context, [this](AnalyticsParameters& parameters, const ExpeditionContext& voyage) {
        parameters.Add(arrivingKey, voyage.ArrivingTime.ToText());
        parameters.Add(rewardCoinsKey, static_cast<int32_t>(voyage.RewardCoins));
        parameters.Add(rewardXpKey, static_cast<int32_t>(voyage.RewardXp));
      });
    }));
    // No arrival time here, as the voyage is already home.
    subscriptions.push_back(On<Arrived>([this](const Arrived& message) {
      Send(arriveSubtype, message.Context, [this](AnalyticsParameters& parameters, const ExpeditionContext& voyage) {
        parameters.Add(rewardXpKey, static_cast<int32_t>(voyage.RewardXp));
        parameters.Add(rewardCoinsKey, static_cast<int32_t>(voyage.RewardCoins));
      });
    }));
    subscriptions.push_back(On<PierRewardReceived>([this](const PierRewardReceived& message) {
      Send(unloadingSubtype, message.Context, [this](AnalyticsParameters& parameters, const ExpeditionContext& voyage) {
        // Counts entries whose key is a location item, not the amounts beside them. Two location
        // items and one consumable give 2.
        const auto chests = std::ranges::count_if(
            voyage.Rewards, [](const auto& reward) { return As<BaseLocationItemConfig>(reward.first) != nullptr; });
        parameters.Add(chestsKey, static_cast<int32_t>(chests));
        // True for any kind of reward, so it can be true while the chest count is 0.
        parameters.Add(hasRewardKey, !voyage.Rewards.empty());
        parameters.Add(lootBoxesKey, static_cast<int32_t>(voyage.LootBoxCount));
      });
    }));
    return subscriptions;
  }

  // A template lets each handler pass its own lambda, which gets the parameters by reference and
  // adds to them in place.
  template <class Extra>
  void Send(const std::string& subtype, const Ref<ExpeditionContext>& voyage, Extra extra) {
    Guarded([&] {
      // A message without a voyage sends nothing; the lines below dereference it.
      if (!voyage) return;
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, subtype);
      parameters.Add(boxesKey, static_cast<int32_t>(voyage->FullBoxesCounter));
      // Whole seconds, with the fraction dropped: 90.9 is sent as 90.
      parameters.Add(durationKey, static_cast<int32_t>(std::chrono::duration_cast<Seconds>(voyage->Duration).count()));
      // The start time doubles as the voyage's id, which ties its events together. When it
      // converts to 0 there is no id to give, and the key is left out.
      if (const int64_t start = ToServerSeconds(voyage->StartTime); start != 0) parameters.Add(expeditionIdKey, start);
      // Must come before SendEvent, which takes the parameters by move.
      extra(parameters, *voyage);
      SendEvent(std::move(parameters));
    });
  }

  std::vector<std::string> standardRewards;
  // These keys and subtypes are the names the events carry, so changing one changes what the
  // receiver has to look for. STORED lists none of them, so their values come from here.
  std::string arrivingKey = "arriving";
  std::string rewardCoinsKey = "reward_coins";
  std::string rewardXpKey = "reward_xp";
  std::string boxesKey = "boxes";
  std::string expeditionIdKey = "expedition_id";
  std::string durationKey = "duration";
  std::string chestsKey = "chests";
  // Camel case, unlike the other keys, and sent exactly as spelled.
  std::string hasRewardKey = "hasReward";
  std::string lootBoxesKey = "loot_boxes";
  std::string arriveSubtype = "arrive";
  std::string loadBoxSubtype = "load_box";
  std::string speedupSubtype = "speedup";
  std::string startSubtype = "start";
  std::string unloadingSubtype = "unloading";
  std::string turnSubtype = "turn";

  STORED(ExpeditionAnalyticsDataProvider, KwlAnalyticsDataProvider);
};

REGISTER_STORED(ExpeditionAnalyticsDataProvider);

}  // namespace Tidewell
