/*
 * Writes the voyage's log lines and pays out its coins, experience and trophies through actions
 * that run against an ExpeditionContext. Initialize has to come before Run: a message or trophy
 * action looks up its own context in Run, and without one it logs an error and does nothing else.
 * A reward action books its payout with Earn and then runs its child actions with the amounts,
 * which a message action keeps as the tags of its line. Payouts that follow the time at sea are
 * worked out from the voyage's totals in GetEarnedPayout.
 */
#include <algorithm>
#include <cmath>

#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/duration_text.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/services/localization/localization_utility.h"
#include "game/voyages/expedition_actions.h"
#include "game/voyages/expedition_context.h"

namespace Tidewell {
namespace {

// The index of the last message line drawn, shared by every message action of the program, so that one action can
// take the same place in its own list as the one before it.
struct LastMessageIndexModule final : EngineModule {
  // Minus one stands for no draw yet: Run finds it out of range and draws afresh.
  int Index = -1;
};

// The experience entry is keyed by its config's uid, or by "exp" without a config, so a reader of
// the amounts should test for "coins" and take the other key as experience.
ExpeditionAmounts AmountsOf(int coins, int xp) {
  const auto experience = Global::Config::Consumable::GetExperienceConfig();
  return {{"coins", coins}, {experience ? experience->Uid() : std::string("exp"), xp}};
}

}  // namespace

std::string ExpeditionTextMessage::Time() const {
  return LocalizationUtility::Durations().ToTimeStringLocalized(_time);
}

int ExpeditionMessage::LastMessageIndex() { return Engine::Module<LastMessageIndexModule>().Index; }
void ExpeditionMessage::SetLastMessageIndex(int index) { Engine::Module<LastMessageIndexModule>().Index = index; }

void ExpeditionMessage::Initialize(ExpeditionActionContexts& contexts) {
  ExpeditionMessageConfig::Initialize(contexts);
  GetOrAddContext<ExpeditionMessageContext>(contexts)->Rates.assign(_messages.size(), 1.0f);
}

void ExpeditionMessage::Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t,
                            const ExpeditionAmounts* parameters) {
  const auto context = As<ExpeditionMessageContext>(ContextOf(*expedition));
  if (!context) return Log::Error(Format("[Expeditions] {0} no context for {1}", "ExpeditionMessage", _contextUid));
  if (_messages.empty()) return;
  int index = LastMessageIndex();
  // With a shared index of 2, a list of three lines reuses place 2, while a list of two draws
  // again and stores its own index for the actions that follow.
  if (!_useLastIndex || index < 0 || index >= static_cast<int>(_messages.size())) {
    index = Draw(random, 0, static_cast<int>(_messages.size()) - 1);
    SetLastMessageIndex(index);
  }
  const std::string& text = _messages[index];
  // Such a place in the list is a silent one: no line is added, yet the index stays stored, so a
  // following action can still pair with it.
  if (text.empty() || text.ends_with("null")) return;
  if (static_cast<size_t>(index) < context->Rates.size()) context->Rates[index] *= 0.1f;
  // The amounts are copied because the pointer leads to a local of the calling reward action,
  // which is gone once that Run returns, while the message stays in the log.
  std::optional<ExpeditionAmounts> tags;
  if (parameters) tags = *parameters;
  Log::Info(Format("[Expeditions] {0} addMessage {1}, eventTime: {2}, type: {3}", "ExpeditionMessage", text,
                   TotalSeconds(expedition->EventsTime), _type));
  expedition->AddMessage(New<ExpeditionTextMessage>(text, std::move(tags), expedition->EventsTime, _type));
}

void CreateMicroReward::Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
                            const ExpeditionAmounts*) {
  const int coins = Draw(random, _coinsMin, _coinsMax);
  const int xp = Draw(random, _expMin, _expMax);
  const ExpeditionAmounts amounts = AmountsOf(coins, xp);
  expedition->Earn(coins, xp);
  Log::Info(Format("[Expeditions] {0} uid: {1}, duration: {2}, eventsTime: {3}, add reward coins:{4} xp:{5}",
                   "CreateMicroReward", _uid, TotalSeconds(expedition->Duration), TotalSeconds(expedition->EventsTime),
                   coins, xp));
  RunChildren(expedition, random, timeNow, &amounts);
}

// Pays the difference between what the time at sea is worth and what the voyage has already
// earned. At 600 seconds, 0.05 coins a second and 12 coins earned, that is 30 - 12 = 18. Time
// beyond Duration adds nothing, and a voyage that is ahead of its rate gets 0, not a deduction.
// The cast drops a fraction, but the next call starts from the whole total again, so the fraction
// still counts there.
EarnedPayout GetEarnedPayout(const ExpeditionContext& expedition, Random& random, int bonusMin, int bonusMax) {
  const double seconds = std::min(TotalSeconds(expedition.EventsTime), TotalSeconds(expedition.Duration));
  const double coins = std::max(0.0, seconds * expedition.RewardCoinsPerSecond - expedition.RewardCoins);
  const double xp = std::max(0.0, seconds * expedition.RewardXpPerSecond - expedition.RewardXp);
  EarnedPayout payout{static_cast<int>(coins), static_cast<int>(xp)};
  // Both bounds must be nonzero for a bonus, so 0 and 5 give none. Coins and experience draw
  // separately and can differ.
  if (bonusMin != 0 && bonusMax != 0) {
    payout.Coins += random.Range(bonusMin, bonusMax + 1);
    payout.Xp += random.Range(bonusMin, bonusMax + 1);
  }
  return payout;
}

void CreateReward::Initialize(ExpeditionActionContexts& contexts) {
  CreateRewardConfig::Initialize(contexts);
  // These actions need their contexts too, or a message among them would find none when Run falls
  // back to this list.
  for (const auto& action : _negativeActions)
    if (action) action->Initialize(contexts);
}

void CreateReward::Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
                       const ExpeditionAmounts*) {
  if (_item) {
    const int count = Draw(random, _minNumber, _maxNumber);
    expedition->AddReward(_item, count);
    Log::Info(Format("[Expeditions] {0} uid: {1}, duration: {2}, eventsTime: {3}, add {4} {5}", "CreateReward", _uid,
                     TotalSeconds(expedition->Duration), TotalSeconds(expedition->EventsTime), _item->Uid(), count));
  }
  const EarnedPayout payout = GetEarnedPayout(*expedition, random, _addRandomMinReward, _addRandomMaxReward);
  const ExpeditionAmounts amounts = AmountsOf(payout.Coins, payout.Xp);
  expedition->Earn(payout.Coins, payout.Xp);
  // The amounts alone choose the list: a voyage that has nothing more to earn runs the negative
  // actions even when an item was added above.
  const auto& actions = payout.Coins != 0 || payout.Xp != 0 ? _actions : _negativeActions;
  for (const auto& action : actions)
    if (action) action->Run(expedition, random, timeNow, &amounts);
}

std::vector<std::string> CreateTrophyRewardConfig::Validate() const {
  // Spare rates are allowed, but a type without a rate is not, since Run pairs the two lists by
  // index.
  if (_ratesInternal.size() < _types.size()) return {"_ratesInternal: a rate for each of the _types"};
  return {};
}

void CreateTrophyReward::Initialize(ExpeditionActionContexts& contexts) {
  CreateTrophyRewardConfig::Initialize(contexts);
  if (_failAction) _failAction->Initialize(contexts);
  const auto context = GetOrAddContext<CreateTrophyRewardContext>(contexts);
  context->Rates = _ratesInternal;
  // The highest rate bounds what can win: with rates 0.1, 0.3 and 0.2, a draw above 0.3 gives no
  // trophy.
  for (const float rate : _ratesInternal) context->FailRate = std::max(context->FailRate, rate);
  _locationItemManager = Session::Provider::TryGet<ILocationItemsProvider>();
}

// Refuses a trophy that the location already holds. Without a provider there is nothing to ask,
// and the trophy is allowed.
bool CreateTrophyReward::CheckCanCreate(const std::string& uid) const {
  return !_locationItemManager || _locationItemManager->TryGetLocationItems(uid).empty();
}

void CreateTrophyReward::Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
                             const ExpeditionAmounts* parameters) {
  const auto context = As<CreateTrophyRewardContext>(ContextOf(*expedition));
  if (!context) return Log::Error(Format("[Expeditions] {0} no context for {1}", "CreateTrophyReward", _contextUid));
  // One draw decides both failure and trophy. With rates 0.1 and 0.3, a draw of 0.5 fails, 0.2
  // passes over the first type and wins the second, and 0.05 wins the first.
  const double draw = random.NextDouble();
  // The fail action replaces the payout and gets the caller's amounts. Without one, the run goes
  // on and pays, though no type can win.
  if (draw > context->FailRate && _failAction) return _failAction->Run(expedition, random, timeNow, parameters);
  EarnedPayout payout = GetEarnedPayout(*expedition, random, _addRandomMinReward, _addRandomMaxReward);
  // The multiplier comes after the bonus, so it scales the bonus as well.
  payout.Coins *= _rewardMultiplier;
  payout.Xp *= _rewardMultiplier;
  const ExpeditionAmounts amounts = AmountsOf(payout.Coins, payout.Xp);
  expedition->Earn(payout.Coins, payout.Xp);
  // The first type that passes ends the run, so the order of the types matters. A type already
  // held lets the next one try with the same draw. Children run only when a trophy is given.
  for (size_t i = 0; i < context->Rates.size() && i < _types.size(); ++i) {
    if (!_types[i] || draw >= context->Rates[i] || !CheckCanCreate(_types[i]->Uid())) continue;
    expedition->AddReward(_types[i], 1);
    Log::Info(Format("[Expeditions] {0} add reward {1}", "CreateTrophyReward", _types[i]->Uid()));
    RunChildren(expedition, random, timeNow, &amounts);
    return;
  }
}

REGISTER_STORED(ExpeditionMessageConfig);
REGISTER_STORED(ExpeditionMessage);
REGISTER_STORED(CreateMicroRewardConfig);
REGISTER_STORED(CreateMicroReward);
REGISTER_STORED(CreateRewardConfig);
REGISTER_STORED(CreateReward);
REGISTER_STORED(CreateTrophyRewardConfig);
REGISTER_CHECKED_STORED(CreateTrophyReward);

}  // namespace Tidewell
