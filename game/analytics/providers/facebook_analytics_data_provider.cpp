/*
 * Sends a small set of app events, each under its own event name instead of a shared one with a
 * subtype. Handlers filter the game's messages hard: one particular quest, diamond losses and the
 * opening of the bank pass, while every level-up message is sent on. The diamond config is the
 * only state, held from OnRun to OnRelease and used to recognise diamonds among all currency
 * changes.
 */
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/commerce/bank/bank_messages.h"
#include "game/core/global/global.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/profile/state/state_messages.h"

namespace Tidewell {

// What the social network's app events hear of the game: the end of the lesson, diamonds spent, levels and the bank.
class FacebookAnalyticsDataProvider final : public BaseAnalyticsDataProvider {
  // The config is fetched before the base run, so a currency message that arrives during that run
  // can already be compared with it.
  Task<> OnRun() override {
    _diamondConfig = Global::Config::Consumable::GetDiamondConfig();
    co_await BaseAnalyticsDataProvider::OnRun();
  }

  void OnRelease() override {
    BaseAnalyticsDataProvider::OnRelease();
    _diamondConfig = nullptr;
  }

  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Message::Quest::ClaimReward>([this](const auto& message) { OnClaimReward(message); }));
    subscriptions.push_back(
        On<Message::State::ConsumableSet>([this](const auto& message) { OnConsumableSet(message.DataContainer); }));
    subscriptions.push_back(
        On<Message::UserLevel::Increased>([this](const auto& message) { OnLevelUp(message.Level); }));
    subscriptions.push_back(On<Message::Bank::Interactions::SwitchUi>(
        [this](const auto& message) { OnBankSwitch(message.Show, message.ConsumableUid); }));
    return subscriptions;
  }

  // Claiming the reward, not finishing the quest, is what counts. The quest may be null, in which
  // case nothing is sent; the event itself has no parameters.
  void OnClaimReward(const Message::Quest::ClaimReward& message) {
    if (message.TargetQuest && message.TargetQuest->Uid() == _lastTutorialQuestUid)
      SendEvent(_completeTutorialType, {});
  }

  // Passes only diamond losses: gains, changes of 0 and other currencies end here, as does
  // everything while the config is null. The amount is negated, so a change of -25 is reported as
  // 25 spent. The subtype of the change becomes the "reason".
  void OnConsumableSet(const ConsumableSetContainer& change) {
    if (!_diamondConfig || change.ChangeType != _diamondConfig->Uid() || change.Amount >= 0) return;
    AnalyticsParameters parameters;
    parameters.Add(_amountKey, static_cast<int32_t>(-change.Amount));
    parameters.Add(_reasonKey, change.Subtype);
    parameters.Add(_itemKey, change.Item);
    SendEvent(_spendCreditsType, std::move(parameters));
  }

  void OnLevelUp(int level) {
    AnalyticsParameters parameters;
    parameters.Add(_levelKey, static_cast<int32_t>(level));
    SendEvent(_levelUpType, std::move(parameters));
  }

  // The same message tells of showing and hiding the bank, so hiding is dropped here; otherwise
  // each visit would count twice.
  void OnBankSwitch(bool isOpened, const std::string& consumableUid) {
    if (!isOpened) return;
    AnalyticsParameters parameters;
    parameters.Add(_consumableUidKey, consumableUid);
    SendEvent(_openBankType, std::move(parameters));
  }

  Ref<ItemConsumableConfig> _diamondConfig;
  std::string _completeTutorialType = "complete_tutorial";
  std::string _spendCreditsType = "spend_credits";
  std::string _levelUpType = "levelup";
  std::string _openBankType = "open_bank";
  std::string _amountKey = "amount";
  std::string _reasonKey = "reason";
  std::string _itemKey = "item";
  std::string _levelKey = "level";
  std::string _consumableUidKey = "consumable_uid";
  // Compared as a whole with the uid of the claimed quest, prefix included, so renaming that quest
  // without changing this text would silently end the tutorial event.
  std::string _lastTutorialQuestUid = "quest:quest_SessionOne_09_cow_food";

  STORED(FacebookAnalyticsDataProvider, BaseAnalyticsDataProvider, _completeTutorialType, _spendCreditsType,
         _levelUpType, _openBankType, _amountKey, _reasonKey, _itemKey, _levelKey, _consumableUidKey,
         _lastTutorialQuestUid);
};

REGISTER_STORED(FacebookAnalyticsDataProvider);

}  // namespace Tidewell
