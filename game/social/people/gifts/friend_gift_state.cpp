/*
 * Runs a gift that stands on a friend's farm, from entering its state to paying out its rewards.
 * Entering fetches the reward configs and builds two parallel lists from the level's bracket, the
 * goods and their weights. A tap first takes the farm's owner off the stored gift owners, then
 * draws the rewards, names them in a flying text, grants them and hides the view. Drawing lowers
 * the weights of the goods already drawn, so the pool changes during a collection.
 */
#include "game/social/people/gifts/friend_gift_state.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "game/core/collections/random_picks.h"
#include "game/core/global/global.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/levels/level_commands.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/social/people/gifts/friends_location_gift_provider.h"
#include "game/ui/framework/queue/player_work.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

Ref<IState> FriendGiftStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<FriendGiftState>(model, item);
}

Task<> FriendGiftState::OnEnter() {
  _coinConfig = Global::Config::Consumable::GetCoinConfig();
  _diamondConfig = Global::Config::Consumable::GetDiamondConfig();
  _experienceConfig = Global::Config::Consumable::GetExperienceConfig();
  InitializeRewards(co_await GetCurrentLevelCommand().Execute());
  // The state may have been left while the level was awaited. A click subscribed after OnExit has
  // cleared the disposables would stay subscribed.
  if (!IsEntered()) co_return;
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &FriendGiftState::OnViewClick);
}

void FriendGiftState::OnExit() {
  CompositeDisposable.Clear();
  if (_view) _view->GameObject()->SetActive(false);
}

void FriendGiftState::InitializeRewards(int level) {
  // Emptied first, so that a repeated call replaces the pool and its lowered weights instead of
  // adding to them.
  _allResources.clear();
  _allResourcesRates.clear();
  // Points into the config's own list, not at a copy, so it is valid only while that list stays in
  // place.
  _giftsLevelConfig = &FriendsGiftConfigExtensions::GetGiftConfig(*Config().FriendsGiftConfig(), level);
  for (const OrderItemsQuantity& quantity : _giftsLevelConfig->ItemsQuantityConfigs())
    for (const OrderItemRate& rate : quantity.Rates()) {
      // The two lists grow in step, as an index drawn by the weights picks the good.
      _allResources.push_back(rate.Item());
      _allResourcesRates.push_back(rate.Rate());
    }
}

Task<> FriendGiftState::OnViewClick() {
  // One tap collects; every later one, also one during the collection, does nothing.
  if (_collected) co_return;
  const auto collecting = _collecting.TryHold();
  if (!collecting) co_return;
  // Set before the first wait, as the hold on the busy flag lasts only for this call.
  _collected = true;

  // The owner leaves the stored list before anything is granted: if this throws, no reward is
  // given.
  co_await FriendCollectGiftCommand().Execute();
  // Read again for the quantities of the goods. The bracket and the pool stay those that OnEnter
  // built.
  const int level = co_await GetCurrentLevelCommand().Execute();
  const ConsumableAttachments rewards = GetGift(level);
  SayWhatItHeld(rewards);
  ProcessAttachments(rewards, "friend_gift", {.ReasonType = ConsumableChangeReasonType::NotSpecified});
  CompositeDisposable.Clear();
  if (_view) _view->GameObject()->SetActive(false);
  // The taken gift stays on the map unseen: the outline of its cell goes as a removed item's would.
  if (const auto interaction = Session::Provider::TryGet<IInteractionProvider>())
    interaction->Deselect(Model()->ItemId());
  Message::Other::Event::Publish("TownEvent.CORVELS_ITEM_COLLECTED");
}

// The gains fly to their counters, and the goods into storages whose cards show only how full they are: a line over
// the gift names all that it held.
void FriendGiftState::SayWhatItHeld(const ConsumableAttachments& rewards) const {
  const std::string gains = EffectUtility::InWords(rewards);
  if (gains.empty() || !_view) return;
  // Asked for before the grant, whose experience may bring a gift or a level that would end the line unread.
  ShowFlyingTextCommand(View(), "friends_gift.opened", false, {ValuePair("goods", gains)})
      .HeldUntilRead(std::make_shared<const LineBeingRead>())
      .Execute()
      .Forget();
}

ConsumableAttachments FriendGiftState::GetGift(int level) {
  // A pool that is already there is kept, whatever the level passed in.
  if (!_giftsLevelConfig) InitializeRewards(level);
  ConsumableAttachments rewards;
  for (int drawn = 0; drawn < _giftsLevelConfig->ItemsNumber(); ++drawn) {
    if (_allResources.empty()) break;
    const size_t index = GetRandomIndex(_allResources.size(), _allResourcesRates);
    // An index past the end stops the draws with the goods found so far; coins, experience and
    // diamonds are still added.
    if (index >= _allResources.size()) break;
    const Ref<ItemConsumableConfig> item = _allResources[index];
    // Each repeat of a good is ten times less likely than the last.
    const auto first = std::ranges::find(_allResources, item);
    // A rate of 50 becomes 5 after one draw of the good and 0.5 after two.
    _allResourcesRates[static_cast<size_t>(first - _allResources.begin())] *= 0.1f;
    const int count = item ? GetQuantityUid(item->Uid(), level) : 0;
    rewards.push_back(New<ItemConsumableAttachment>(item, count));
  }
  AddGiftConsumable(rewards, _giftsLevelConfig->Coins(), _coinConfig);
  AddGiftConsumable(rewards, _giftsLevelConfig->Xp(), _experienceConfig);
  AddGiftConsumable(rewards, _giftsLevelConfig->Diamonds(), _diamondConfig);
  return rewards;
}

// Goods are matched by uid, and a rate without an item is passed over. Each call asks the rule
// anew, so two draws of one good need not bring the same count.
int FriendGiftState::GetQuantityUid(const std::string& uid, int level) const {
  if (!_giftsLevelConfig) return 0;
  for (const OrderItemsQuantity& quantity : _giftsLevelConfig->ItemsQuantityConfigs())
    for (const OrderItemRate& rate : quantity.Rates())
      if (rate.Item() && rate.Item()->Uid() == uid) return quantity.GetCeilRandomNumber(level);
  return 0;
}

int FriendGiftState::GetQuantityFromArray(const std::vector<int>& amounts) {
  if (amounts.empty()) return 0;
  if (amounts.size() == 1) return amounts[0];
  // The upper end of the range is excluded, hence the added 1: amounts of 5 and 8 give 5, 6, 7 or
  // 8.
  return RandomInRange(amounts[0], amounts[1] + 1);
}

void FriendGiftState::AddGiftConsumable(ConsumableAttachments& list, const std::vector<int>& amounts,
                                        const Ref<ItemConsumableConfig>& config) {
  const int count = GetQuantityFromArray(amounts);
  // An empty list of amounts arrives here as 0, so a bracket that leaves out diamonds adds no
  // attachment for them.
  if (count == 0) return;
  list.push_back(New<ItemConsumableAttachment>(config, count));
}

REGISTER_STORED(FriendGiftStateConfig);

}  // namespace Tidewell
