/*
 * Carries out what each kind of prize does once its cup is opened. RememberState writes the
 * outcome into the saved models, with the goods as owed to the player. ForgetState takes those
 * goods back, and Give then grants them directly, so a Give without ForgetState would leave a good
 * both owed and granted. The prizes reach one another through the desk's shared row of cups, and
 * ThimblesRewardFactory picks the class for each good.
 */
#include "game/cups/thimbles_rewards.h"

#include "engine/loop/waits.h"
#include "game/core/messages/other_messages.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/cups/daily_boat_messages.h"
#include "game/cups/thimbles_config.h"
#include "game/cups/thimbles_desk.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/profile/locations/daily_gift_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/player/consumables_collection_model.h"
#include "game/profile/player/custom_model.h"
#include "game/ui/rewards/effect_messages.h"

namespace Tidewell {

namespace {

constexpr char CUP_REASON[] = "daily_gift_cup";
constexpr char JACKPOT_REASON[] = "daily_gift_cup_jackpot";

// Blank for a missing prize or one without a good, such as ClaimedReward; ChangePending skips a
// blank uid.
std::string UidOf(const Ref<IThimblesReward>& reward) {
  const auto config = reward ? reward->GetItemConsumableConfig() : nullptr;
  return config ? config->Uid() : std::string();
}

// Adds `delta` of each prize's good to the prizes owed to the player, which the next entry to the town hands out.
Task<> ChangePending(std::vector<Ref<IThimblesReward>> rewards, int delta, std::function<void()> alongside = {}) {
  // `alongside` runs inside the same model update, so the claimed mark and the owed count change
  // together. A good that lies under two cups is listed twice and counts twice.
  co_await UpdateModelCommand<ICustomModel>([&](const Ref<ICustomModel>& custom) {
    const auto pending = custom->Rewards();
    for (const auto& reward : rewards) {
      const std::string uid = UidOf(reward);
      if (uid.empty()) continue;
      if (delta > 0)
        pending->AddCount(uid, delta);
      else
        pending->RemoveCount(uid, -delta);
    }
    if (alongside) alongside();
  }).Execute();
}

}  // namespace

BaseThimbleReward::BaseThimbleReward(const Ref<ThimblesCup>& cup, std::weak_ptr<const ThimblesCups> cups,
                                     Ref<ItemConsumableConfig> config)
    : _thimblesCups(std::move(cups)), _thimblesCup(cup), _itemConsumableConfig(std::move(config)) {}

// Listeners hear each call with true, whatever the old value was; taking the mark back is silent.
void BaseThimbleReward::SetClaimed(bool claimed) {
  _claimed = claimed;
  if (claimed) _onClaimed.Invoke();
}

Ref<Sprite> BaseThimbleReward::Icon() const { return _itemConsumableConfig ? _itemConsumableConfig->Icon() : nullptr; }

// A copy, so a caller can go on looping over it across a co_await while the desk reorders its own
// row.
ThimblesCups BaseThimbleReward::GetThimblesCups() const {
  const auto cups = _thimblesCups.lock();
  return cups ? *cups : ThimblesCups{};
}

// The grant is started but not awaited, so the effect begins at once. The claimed mark is left to
// the caller.
void BaseThimbleReward::ClaimReward(const Ref<IThimblesReward>& reward, Vector3 position, const std::string& reason) {
  const auto config = reward->GetItemConsumableConfig();
  if (!config) return;
  AddConsumablesCommand{.Consumables = {{config, 1}}, .SourceActionName = reason}.Execute().Forget();
  Message::DailyBoat::RewardReceived::Publish(config);
  Message::Effect::Consumable::Begin::Publish(config, 1, position, EffectDelay{}, nullptr,
                                              ConsumableEffectType::Overlay, false);
}

Task<> BaseThimbleReward::UpdateItems() const {
  // Each cup keeps its place: a claimed one becomes a blank item instead of being left out, so
  // three cups with the middle one claimed are still stored as three items.
  std::vector<DailyGiftItem> items;
  for (const auto& cup : GetThimblesCups()) {
    if (cup->IsClaimed())
      items.push_back({});
    else
      items.push_back({.ConsumableUid = UidOf(cup->Reward()), .Priority = cup->Priority()});
  }
  co_await UpdateModelCommand<IDailyGiftModel>([&](const Ref<IDailyGiftModel>& model) {
    model->SetItems(items);
  }).Execute();
}

ConsumableReward::ConsumableReward(const Ref<ThimblesCup>& cup, std::weak_ptr<const ThimblesCups> cups,
                                   Ref<ItemConsumableConfig> config, std::function<void()> continueGame)
    : BaseThimbleReward(cup, std::move(cups), std::move(config)), _continueGame(std::move(continueGame)) {}

// Records the prize now under the cup, or this one if the cup has gone. UpdateItems comes last, to
// store the row as it stands after the mark.
Task<> ConsumableReward::RememberState() {
  const auto cup = GetThimblesCup();
  const Ref<IThimblesReward> reward = cup ? cup->Reward() : Ref<IThimblesReward>(this);
  co_await ChangePending({reward}, 1, [reward] { reward->SetClaimed(true); });
  co_await UpdateItems();
}

// Takes back the owed good and the mark but does not store the row again, so the saved items stay
// as RememberState left them until Give.
Task<> ConsumableReward::ForgetState() {
  const auto cup = GetThimblesCup();
  const Ref<IThimblesReward> reward = cup ? cup->Reward() : Ref<IThimblesReward>(this);
  co_await ChangePending({reward}, -1, [reward] { reward->SetClaimed(false); });
}

Task<> ConsumableReward::Give() {
  const auto cup = GetThimblesCup();
  const Ref<IThimblesReward> reward = cup ? cup->Reward() : Ref<IThimblesReward>(this);
  ClaimReward(reward, cup ? cup->WorldPosition() : Vector3{}, CUP_REASON);
  SetClaimed(true);
  co_await UpdateItems();
  if (_continueGame) _continueGame();
}

// The inherited ForgetState leaves the free game in place and Give does not add it, so it is won
// here and nowhere else.
Task<> DiamondReward::RememberState() {
  co_await UpdateModelCommand<IDailyGiftModel>([](const Ref<IDailyGiftModel>& model) {
    model->SetFreeShuffles(model->FreeShuffles() + 1);
  }).Execute();
  co_await ConsumableReward::RememberState();
}

JackpotReward::JackpotReward(int jackpotMax, float stepDelay, const Ref<ThimblesCup>& cup,
                             std::function<void()> exitGame, std::weak_ptr<const ThimblesCups> cups,
                             Ref<ItemConsumableConfig> config)
    : BaseThimbleReward(cup, std::move(cups), std::move(config)),
      _jackpotMax(jackpotMax),
      _stepDelay(stepDelay),
      _exitGame(std::move(exitGame)) {}

// Leaves out the jackpot's own cup and the claimed ones: of five cups, one the jackpot and two
// claimed, two prizes remain.
std::vector<Ref<IThimblesReward>> JackpotReward::OtherRewards() const {
  std::vector<Ref<IThimblesReward>> rewards;
  const auto own = GetThimblesCup();
  for (const auto& cup : GetThimblesCups())
    if (cup != own && cup->Reward() && !cup->Reward()->Claimed()) rewards.push_back(cup->Reward());
  return rewards;
}

// Ends the visit in the saved model ahead of Give. The other prizes are owed but not marked
// claimed, and the success is counted only in Give.
Task<> JackpotReward::RememberState() {
  co_await ChangePending(OtherRewards(), 1);
  const uint32_t now = ToServerTime(ITimeService::Now());
  co_await UpdateModelCommand<IDailyGiftModel>([now](const Ref<IDailyGiftModel>& model) {
    model->SetLastTryTime(now);
    model->SetState(ThimblesDeskState::Away);
  }).Execute();
  co_await UpdateItems();
}

// The list is worked out afresh, so it matches what RememberState added only while no claimed mark
// has changed in between.
Task<> JackpotReward::ForgetState() { co_await ChangePending(OtherRewards(), -1); }

Task<> JackpotReward::Give() {
  const uint32_t now = ToServerTime(ITimeService::Now());
  const int jackpotMax = _jackpotMax;
  co_await UpdateModelCommand<IDailyGiftModel>([now, jackpotMax](const Ref<IDailyGiftModel>& model) {
    // The count stops at the cap: with a maximum of 3, a count of 2 becomes 3 and a count of 3
    // stays 3.
    model->SetJackpotSuccesses(std::min(jackpotMax, model->JackpotSuccesses() + 1));
    model->SetState(ThimblesDeskState::Away);
    model->SetLastTryTime(now);
  }).Execute();

  const auto own = GetThimblesCup();
  for (const auto& cup : GetThimblesCups()) {
    if (!cup->Reward()) continue;
    // The jackpot's own good and prizes claimed earlier are passed over without a grant, yet they
    // still take the pause below, which keeps an even pace along the row.
    if (cup != own && !cup->Reward()->Claimed()) ClaimReward(cup->Reward(), cup->WorldPosition(), JACKPOT_REASON);
    co_await Delay(FromSeconds(_stepDelay));
  }
  co_await UpdateItems();
  if (_exitGame) _exitGame();
  Message::Other::Event::Publish("TownEvent.JACKPOT_WON");
}

ThimblesRewardFactory::ThimblesRewardFactory(Ref<ItemConsumableConfig> diamondConfig,
                                             Ref<ItemConsumableConfig> jackpotConfig,
                                             std::function<void()> continueGame, std::function<void()> exitGame,
                                             std::weak_ptr<const ThimblesCups> thimblesCups,
                                             Ref<IThimblesConfig> thimblesConfig, float stepDelay)
    : _diamondConfig(std::move(diamondConfig)),
      _jackpotConfig(std::move(jackpotConfig)),
      _continueGame(std::move(continueGame)),
      _exitGame(std::move(exitGame)),
      _thimblesCups(std::move(thimblesCups)),
      _thimblesConfig(std::move(thimblesConfig)),
      _stepDelay(stepDelay) {}

// The diamond and the jackpot are matched by uid and must be tried before the plain prize, which
// accepts any good. No good at all gives a prize that is already claimed.
Ref<IThimblesReward> ThimblesRewardFactory::Create(const Ref<ItemConsumableConfig>& consumable,
                                                   const Ref<ThimblesCup>& cup) const {
  if (!consumable) return New<ClaimedReward>();
  if (_diamondConfig && consumable->Uid() == _diamondConfig->Uid())
    return New<DiamondReward>(cup, _thimblesCups, _diamondConfig, _continueGame);
  if (_jackpotConfig && consumable->Uid() == _jackpotConfig->Uid())
    return New<JackpotReward>(_thimblesConfig->JackpotMax(), _stepDelay, cup, _exitGame, _thimblesCups, _jackpotConfig);
  return New<ConsumableReward>(cup, _thimblesCups, consumable, _continueGame);
}

}  // namespace Tidewell
