/*
 * Defines the concrete task kinds and the order in which tasks are listed. A kind subscribes to
 * its game messages in OnInitialize, filters each one, adds to _currentCount and calls Save, and
 * it drops the subscription in OnRelease, so it counts only between those two calls. Kinds about
 * one good also choose it in GetConsumable, and some set their own goal in CalculateCount. The
 * classes are visible only in this file and are made known through the registrations at its end.
 */
#include "game/battle_pass/tasks/battle_pass_task_kinds.h"

#include <algorithm>
#include <cmath>

#include "base/events/subscription.h"
#include "engine/loop/engine.h"
#include "game/analytics/advertising/ad_promotion.h"
#include "game/analytics/advertising/advertising_messages.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/tasks/base_battle_pass_task.h"
#include "game/commerce/market/market_messages.h"
#include "game/core/global/global.h"
#include "game/core/messages/other_messages.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/energy/cafeteria/cafeteria_messages.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/orders/beach/beach_event_type.h"
#include "game/orders/model/i_order.h"
#include "game/orders/model/order_type.h"
#include "game/orders/orders_messages.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

namespace {

// Relies on the upper bound of Range being exclusive: three items draw an index from 0 to 2. The
// empty case has to leave first, since there is no valid index to draw.
template <class Items>
std::optional<std::string> PickAny(const Items& items) {
  if (items.empty()) return std::nullopt;
  return items[Engine::Current().GetRandom().Range(0, static_cast<int>(items.size()))];
}

// The uids of a kind open at the player's level, less the ignored ones.
Task<std::vector<std::string>> Candidates(ItemConsumableKind kind, std::vector<std::string> ignored) {
  // The ignored list is taken by value because the coroutine can suspend here, and a reference
  // might then outlive the caller's list.
  std::vector<std::string> uids = co_await ConsumableUtility::GetConsumablesByKind(kind);
  std::erase_if(uids, [&](const std::string& uid) { return std::ranges::find(ignored, uid) != ignored.end(); });
  co_return uids;
}

}  // namespace

// Energy from the cafeteria, and from its videos.
class BattlePassCafeteriaEnergyTask final : public BaseBattlePassTask {
protected:
  // Two sources feed one count, hence a Subscriptions collection filled with += where the other
  // kinds hold a single Subscription.
  void OnInitialize() override {
    _subscriptions += Message::Cafeteria::Take::Subscribe(this, &BattlePassCafeteriaEnergyTask::OnTake);
    _subscriptions += Message::Advertising::Reward::Subscribe(this, &BattlePassCafeteriaEnergyTask::OnAdReward);
  }
  // Both handlers point at this task, so they have to go before it does.
  void OnRelease() override { _subscriptions.Clear(); }

  void OnValidate(std::vector<std::string>& problems) const override {
    BaseBattlePassTask::OnValidate(problems);
    if (_minEnergyQuantity <= 0) problems.push_back(Uid() + ":_minEnergyQuantity");
    // Equal bounds pass; the goal is then the same at every difficulty.
    if (_maxEnergyQuantity < _minEnergyQuantity) problems.push_back(Uid() + ":_maxEnergyQuantity");
  }
  // The goal comes from the energy bounds, which OnValidate checks, so the difficulty range does
  // not matter here.
  void ValidateDifficulty(std::vector<std::string>&) const override {}

  Task<double> CalculateCount(int, double, double difficultyPercent) override {
    // The percent is a fraction that moves the goal between the bounds: with 20 and 100, 0.25
    // gives 20 + 80 * 0.25 = 40.
    const double count = _minEnergyQuantity + (_maxEnergyQuantity - _minEnergyQuantity) * difficultyPercent;
    // Holds the goal within the bounds when the fraction leaves 0 to 1: with 20 and 100, 1.2 gives
    // 116 and is cut to 100. std::clamp needs the lower bound not to exceed the upper, which the
    // check on _maxEnergyQuantity ensures for valid content.
    co_return std::clamp(count, static_cast<double>(_minEnergyQuantity), static_cast<double>(_maxEnergyQuantity));
  }

private:
  void OnTake(const Message::Cafeteria::Take& message) {
    _currentCount += message.Power;
    Save();
  }

  // A video's energy counts too; it is saved at once, so that a restart keeps it and a goal it reaches pays now.
  void OnAdReward(const Message::Advertising::Reward& message) {
    if (!message.Promotion) return;
    const auto energy = Global::Config::Consumable::GetEnergyConfig();
    int added = 0;
    // Only the first energy reward counts, because the loop stops at it: rewards of 10 coins, 5
    // energy and 3 energy add 5. Configs are matched by uid, not by pointer.
    for (const auto& reward : message.Promotion->GetRewards())
      if (reward.Config && energy && reward.Config->Uid() == energy->Uid()) {
        added = reward.Count;
        break;
      }
    _currentCount += added;
    if (added > 0) Save();
  }

  int _minEnergyQuantity = 0;
  int _maxEnergyQuantity = 0;
  Subscriptions _subscriptions;

  STORED(BattlePassCafeteriaEnergyTask, BaseBattlePassTask, _minEnergyQuantity, _maxEnergyQuantity);
};

// Harvests and products of one consumable, counted as each contract's goods are collected.
class BattlePassCollectTask final : public BaseBattlePassConsumableTask {
protected:
  void OnInitialize() override {
    _subscription = Message::Contract::Collected::Subscribe(this, &BattlePassCollectTask::OnCollected);
  }
  void OnRelease() override { _subscription = {}; }

  Task<std::optional<std::string>> GetConsumable() override {
    // A fixed uid wins over the draw and skips the level filter and the ignored list.
    if (!_specificUid.empty()) co_return _specificUid;
    co_return PickAny(co_await Candidates(_collectType, _ignoredItems));
  }

private:
  void OnCollected(const Message::Contract::Collected& message) {
    // The container sent with the message takes precedence; the contract's own is only a fallback.
    // With neither there is nothing to count.
    Ref<AttachmentContainer> container = message.AttachmentContainer;
    if (!container && message.ContractConfig) container = message.ContractConfig->GetAttachmentContainer();
    if (!container) return;
    // Several attachments may hold the chosen good, so the flag lets the whole contract end in one
    // Save instead of one for each match.
    bool matched = false;
    for (const auto& attachment : container->GetAttachments()) {
      const auto consumable = As<IConsumableAttachment>(attachment);
      if (!consumable || consumable->Count() < 1) continue;
      const auto config = consumable->GetConsumableConfig();
      if (!config || !IsConsumable(config->Uid())) continue;
      // The step weighs each unit: 3 units with a step of 2 add 6.
      _currentCount += consumable->Count() * _counterStep;
      matched = true;
    }
    if (matched) Save();
  }

  ItemConsumableKind _collectType;
  std::string _specificUid;
  std::vector<std::string> _ignoredItems;
  int _counterStep = 1;
  Subscription _subscription;

  STORED(BattlePassCollectTask, BaseBattlePassConsumableTask, _collectType, _specificUid, _ignoredItems, _counterStep);
};

// Something that happens in the town: an order traded or its gift taken, a beach gift, a production started, or an
// event by its name.
class BattlePassEventTask final : public BaseBattlePassTask {
protected:
  // The source is picked once, from _eventName, so a later change of the name has no effect until
  // the task is initialised again. Four names map to messages of their own; any other is awaited
  // as a general event of exactly that name, so a misspelt special name ends up there too.
  void OnInitialize() override {
    if (_eventName == "TownEvent.ORDER_GIFT_COLLECT")
      _subscription = Message::LocationItem::Order::CollectGift::Subscribe(
          this,
          [this](const Message::LocationItem::Order::CollectGift& message) { CountIf(HasType(message.OrderType)); });
    else if (_eventName == "TownEvent.BEACH_ORDER_GIFT_COLLECT")
      _subscription = Message::Other::BeachEvent::Subscribe(this, [this](const Message::Other::BeachEvent& message) {
        // Only dropped rewards count among the beach events; _orderTypes plays no part in this
        // branch.
        CountIf(message.Type == BeachEventType::DropReward);
      });
    else if (_eventName == "TownEvent.ORDER_SELL")
      _subscription = Message::LocationItem::Order::GiveItems::Subscribe(
          this, [this](const Message::LocationItem::Order::GiveItems& message) {
            CountIf(message.Order && HasType(message.Order->GetOrderType()));
          });
    else if (_eventName == "TownEvent.CONTRACT_ADDED")
      _subscription = Message::Contract::Started::Subscribe(this, [this](const Message::Contract::Started& message) {
        // Only productions at the listed location items count, so an empty list counts none.
        CountIf(message.LocationItemModel &&
                std::ranges::find(_contractLocationItemUids, message.LocationItemModel->Uid()) !=
                    _contractLocationItemUids.end());
      });
    else
      _subscription = Message::Other::Event::Subscribe(
          this, [this](const Message::Other::Event& message) { CountIf(message.EventName == _eventName); });
  }
  void OnRelease() override { _subscription = {}; }

  void OnValidate(std::vector<std::string>& problems) const override {
    BaseBattlePassTask::OnValidate(problems);
    if (_eventName.empty()) problems.push_back(Uid() + ":_eventName");
  }

private:
  // An empty _orderTypes matches no order at all; it does not stand for every type.
  bool HasType(OrderType type) const { return std::ranges::find(_orderTypes, type) != _orderTypes.end(); }
  // Adds one for each accepted message, however many goods it involved.
  void CountIf(bool counts) {
    if (!counts) return;
    ++_currentCount;
    Save();
  }

  std::string _eventName;
  std::vector<std::string> _contractLocationItemUids;
  std::vector<OrderType> _orderTypes;
  Subscription _subscription;

  STORED(BattlePassEventTask, BaseBattlePassTask, _eventName, _contractLocationItemUids, _orderTypes);
};

// Coins earned at the market.
class BattlePassMarketEarnTask final : public BaseBattlePassTask {
protected:
  void OnInitialize() override {
    // Adds the price and ignores which good was sold, whereas BattlePassMarketSellTask adds the
    // amount of one good.
    _subscription = Message::Market::Collect::Subscribe(this, [this](const Message::Market::Collect& message) {
      _currentCount += message.Price;
      Save();
    });
  }
  void OnRelease() override { _subscription = {}; }

  // Ignores the difficulty passed in and returns the lower of the two bounds, whichever way round
  // they are set: 500 and 800 give 500 each time.
  Task<double> CalculateCount(int, double, double) override {
    co_return static_cast<double>(std::min(MinDifficulty(), MaxDifficulty()));
  }

private:
  Subscription _subscription;

  STORED(BattlePassMarketEarnTask, BaseBattlePassTask);
};

// Units of one good sold at the market.
class BattlePassMarketSellTask final : public BaseBattlePassConsumableTask {
protected:
  void OnInitialize() override {
    _subscription = Message::Market::Collect::Subscribe(this, [this](const Message::Market::Collect& message) {
      // The handler stays subscribed for any good, so sales of others have to be dropped here.
      if (!IsConsumable(message.ConsumableUid)) return;
      _currentCount += message.Amount;
      Save();
    });
  }
  void OnRelease() override { _subscription = {}; }

  void OnValidate(std::vector<std::string>& problems) const override {
    // The consumable layer has no OnValidate of its own today. If it gains one, this call by name
    // would pass it by, here and in BattlePassSpendConsumablesTask.
    BaseBattlePassTask::OnValidate(problems);
    if (_collectType.IsNothing()) problems.push_back(Uid() + ":_collectType");
    // Both dividers end up in the denominator in CalculateCount, so zero or less is reported as a
    // content problem.
    if (_cropDifficultyDivider <= 0) problems.push_back(Uid() + ":_cropDifficultyDivider");
    if (_craftDifficultyDivider <= 0) problems.push_back(Uid() + ":_craftDifficultyDivider");
  }

  Task<std::optional<std::string>> GetConsumable() override {
    co_return PickAny(co_await Candidates(_collectType, _ignoredItems));
  }

  Task<double> CalculateCount(int difficulty, double difficultyDivider, double) override {
    // Stays at the neutral 1 when no good is chosen, its config is not found, or it belongs to
    // neither kind. The good therefore has to be chosen before the goal is worked out.
    double kindDivider = 1;
    if (Consumable())
      if (const auto config = co_await ConsumableUtility::TryGetConsumableConfigByUid(*Consumable())) {
        const ItemConsumableKind kind = config->GetItemConsumableKind();
        // Craft is tested first, so a good that falls under both kinds takes the craft divider.
        if (kind.Intersect(_craftKind))
          kindDivider = _craftDifficultyDivider;
        else if (kind.Intersect(_cropKind))
          kindDivider = _cropDifficultyDivider;
      }
    // Rounds down but never below one unit. With a kind divider of 4 and a difficulty divider of
    // 3, a difficulty of 100 gives 100 / 12 = 8.33, so 8; a difficulty of 5 gives 0.42, which
    // becomes 0 and is raised to 1.
    co_return std::max(1.0, std::floor(difficulty / (kindDivider * difficultyDivider)));
  }

private:
  ItemConsumableKind _cropKind;
  ItemConsumableKind _craftKind;
  ItemConsumableKind _collectType;
  std::vector<std::string> _ignoredItems;
  float _cropDifficultyDivider = 1;
  float _craftDifficultyDivider = 1;
  Subscription _subscription;

  STORED(BattlePassMarketSellTask, BaseBattlePassConsumableTask, _cropKind, _craftKind, _collectType, _ignoredItems,
         _cropDifficultyDivider, _craftDifficultyDivider);
};

// Items of some kinds bought in the shop, by the piece or by what they cost.
class BattlePassPurchaseItemTask final : public BaseBattlePassTask {
protected:
  void OnInitialize() override {
    _subscription =
        Message::LocationItem::Bought::Subscribe(this, [this](const Message::LocationItem::Bought& message) {
          // An item without a config is skipped, and so is one whose kind is not listed; an empty
          // _kinds therefore counts nothing.
          if (!message.LocationItemConfig ||
              std::ranges::find(_kinds, message.LocationItemConfig->LocationItemKind()) == _kinds.end())
            return;
          // A purchase at 250 adds 250 when spending is tracked and 1 otherwise. The currency is
          // not looked at, so 250 of any currency weighs the same.
          _currentCount += _trackSpent ? message.Price.Count : 1;
          Save();
        });
  }
  void OnRelease() override { _subscription = {}; }

private:
  std::vector<std::string> _kinds;
  bool _trackSpent = false;
  Subscription _subscription;

  STORED(BattlePassPurchaseItemTask, BaseBattlePassTask, _kinds, _trackSpent);
};

// Quests of the quest panel closed, but for one chain.
class BattlePassQuestTask final : public BaseBattlePassTask {
protected:
  void OnInitialize() override {
    _subscription = Message::Quest::Closed::Subscribe(this, [this](const Message::Quest::Closed& message) {
      const auto& quest = message.CompletedQuest;
      // Quests that the panel does not show are left out, since the player could not follow them
      // there.
      if (!quest || !quest->ShowInPanel()) return;
      const auto& chains = quest->QuestChainUids();
      // A quest may belong to several chains, and one match is enough to leave it out. With no
      // chain set, nothing is excluded.
      if (!_ignoreQuestChain.empty() && std::ranges::find(chains, _ignoreQuestChain) != chains.end()) return;
      ++_currentCount;
      Save();
    });
  }
  void OnRelease() override { _subscription = {}; }

private:
  std::string _ignoreQuestChain;
  Subscription _subscription;

  STORED(BattlePassQuestTask, BaseBattlePassTask, _ignoreQuestChain);
};

// A resource gained, or spent, wherever the game reports it to the battle pass.
class BattlePassResourceChangeTask final : public BaseBattlePassTask {
protected:
  void OnInitialize() override {
    _subscription = Message::BattlePass::Task::ResourcesChanged::Subscribe(
        this, [this](const Message::BattlePass::Task::ResourcesChanged& message) {
          bool taken = false;
          for (const auto& change : message.Consumables) {
            if (!change.Config || change.Config->Uid() != _resourceUid) continue;
            // The sign of the change tells gain from loss, and a task follows one direction only:
            // with _negative set, -5 counts and +5 is skipped.
            if (_negative ? change.Count >= 0 : change.Count < 0) continue;
            // Losses arrive as negative numbers while progress only grows, so -5 adds 5.
            _currentCount += std::abs(change.Count);
            taken = true;
          }
          // One message can list the resource more than once; the count is saved once, after all
          // its entries.
          if (taken) Save();
        });
  }
  void OnRelease() override { _subscription = {}; }

  void OnValidate(std::vector<std::string>& problems) const override {
    BaseBattlePassTask::OnValidate(problems);
    if (_resourceUid.empty()) problems.push_back(Uid() + ":_resourceUid");
  }

private:
  std::string _resourceUid;
  bool _negative = false;
  Subscription _subscription;

  STORED(BattlePassResourceChangeTask, BaseBattlePassTask, _resourceUid, _negative);
};

// Goods of a list spent on anything.
class BattlePassSpendConsumablesTask final : public BaseBattlePassConsumableTask {
protected:
  void OnInitialize() override {
    _subscription =
        Message::Other::SpentConsumables::Subscribe(this, [this](const Message::Other::SpentConsumables& message) {
          bool counted = false;
          for (const auto& spent : message.Consumables) {
            // Spent amounts are positive here, unlike the signed changes in
            // BattlePassResourceChangeTask, so anything below 1 is skipped.
            if (spent.Count < 1 || !spent.Config || !IsConsumable(spent.Config->Uid())) continue;
            _currentCount += spent.Count;
            counted = true;
          }
          if (counted) Save();
        });
  }
  void OnRelease() override { _subscription = {}; }

  void OnValidate(std::vector<std::string>& problems) const override {
    BaseBattlePassTask::OnValidate(problems);
    // An empty list would leave GetConsumable with nothing to draw.
    if (_consumables.empty()) problems.push_back(Uid() + ":_consumables");
  }

  // Draws from the list as it stands, without the level filter that Candidates applies, so the
  // content decides which goods may come up.
  Task<std::optional<std::string>> GetConsumable() override { co_return PickAny(_consumables); }

private:
  std::vector<std::string> _consumables;
  Subscription _subscription;

  STORED(BattlePassSpendConsumablesTask, BaseBattlePassConsumableTask, _consumables);
};

// The comparer holds no state, so one shared instance serves all callers. It is built on the first
// call, and the language makes that initialisation thread-safe.
const BattlePassTasksComparer& BattlePassTasksComparer::Instance() {
  static const BattlePassTasksComparer instance;
  return instance;
}

// The lower number is listed first. FAILED, CLOSED and any unknown state fall through to 0, which
// places them ahead of WAITING.
int BattlePassTasksComparer::Priority(const std::string& state) {
  if (state == BattlePassTaskState::WAITING) return 1;
  if (state == BattlePassTaskState::ACTIVE) return 2;
  if (state == BattlePassTaskState::IDLE_OBSOLETE) return 3;
  if (state == BattlePassTaskState::COMPLETED) return 4;
  if (state == BattlePassTaskState::NONE) return 5;
  return 0;
}

// Use only the sign of the result: it is a gap between priorities in one case and a span of time
// in the other. An active task against a completed one gives 2 - 4 = -2 and comes first, whatever
// their start times.
int64_t BattlePassTasksComparer::Compare(const IBattlePassTask& a, const IBattlePassTask& b) const {
  const int left = Priority(a.State());
  const int right = Priority(b.State());
  if (left != right) return left - right;
  // Within one state the earlier start comes first. Equal starts give 0, so operator() is false
  // both ways, as a sort requires for equal elements.
  return (a.StartTime() - b.StartTime()).count();
}

// Other files cannot name these classes, since the header declares only the comparer. A new kind
// needs its own line here as well as its class.
REGISTER_STORED(BattlePassCafeteriaEnergyTask);
REGISTER_STORED(BattlePassCollectTask);
REGISTER_STORED(BattlePassEventTask);
REGISTER_STORED(BattlePassMarketEarnTask);
REGISTER_STORED(BattlePassMarketSellTask);
REGISTER_STORED(BattlePassPurchaseItemTask);
REGISTER_STORED(BattlePassQuestTask);
REGISTER_STORED(BattlePassResourceChangeTask);
REGISTER_STORED(BattlePassSpendConsumablesTask);

}  // namespace Tidewell
