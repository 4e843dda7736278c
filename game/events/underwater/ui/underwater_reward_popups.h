#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/async/task_source.h"
#include "base/math/vector.h"
#include "game/economy/consumables/consumable_amount.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class ILocationEventTop;
class IUnderwaterConfig;
class Sprite;
class UnderwaterPersonalReward;

// A popup that lists a competition reward; its uid marks it for pointers and quests.
struct BaseUnderwaterRewardPopupModel : BaseUiElementModel {
  std::string PopupUid;
};

// What one personal goal gives.
struct UnderwaterPersonalRewardPopupModel final : BaseUnderwaterRewardPopupModel {
  Ref<UnderwaterPersonalReward> PersonalReward;
  int RewardId = 0;  // From 0.
};

// What a final place gives.
struct UnderwaterPlaceRewardPopupModel final : BaseUnderwaterRewardPopupModel {
  std::vector<ConsumableInfo> PlaceRewards;
  int Place = 0;
};

// One row of those two popups.
struct UnderwaterPopupRewardItemModel final : BaseUiElementModel {
  Ref<Sprite> Image;
  std::string NameKey;  // In its form for the count: a good is named as well as described.
  std::string DescriptionKey;
  int Count = 0;
};

// The player's final place and its rewards, paid when the popup goes.
struct UnderwaterCompletedPopupModel final : BaseUiElementModel {
  int Place = 0;
  // Goods of the counts, or a location item given by the uid of its temporary config.
  std::vector<ConsumableAmount> Rewards;
};

struct UnderwaterCompletedPopupItemModel final : BaseUiElementModel {
  ConsumableAmount Reward;
  std::function<Vector3()> GetAnchor;  // Set by the row: where its goods fly from.
};

// The page of rules behind the leaderboard's help button.
struct UnderwaterInfoPopupModel final : BaseUiElementModel {};

struct ShowUnderwaterPersonalRewardPopupCommand {
  explicit ShowUnderwaterPersonalRewardPopupCommand(int rewardId) : _rewardId(rewardId) {}
  Task<> Execute(this ShowUnderwaterPersonalRewardPopupCommand self);

  static std::string PopupUid(int rewardId) { return "underwater_top_gift_" + std::to_string(rewardId + 1); }

private:
  int _rewardId = 0;
};

struct ShowUnderwaterPlaceRewardPopupCommand {
  explicit ShowUnderwaterPlaceRewardPopupCommand(int place) : _place(place) {}
  Task<> Execute(this ShowUnderwaterPlaceRewardPopupCommand self);

  static std::string PopupUid(int place) { return "underwater_top_avatar_" + std::to_string(place); }

private:
  int _place = 0;
};

// The final popup of a place; a place without rewards runs the hide action at once.
struct ShowUnderwaterCompletedPopupCommand {
  ShowUnderwaterCompletedPopupCommand(int place, std::function<void()> onHide)
      : _place(place), _onHide(std::move(onHide)) {}
  Task<> Execute(this ShowUnderwaterCompletedPopupCommand self);

private:
  int _place = 0;
  std::function<void()> _onHide;
};

struct ShowUnderwaterInfoPopupCommand {
  Task<> Execute(this ShowUnderwaterInfoPopupCommand self);
};

// The dialog of a run that ends without a pearl; ends when the dialog has.
struct ShowUnderwaterNoScoreBubblesCommand {
  Task<> Execute(this ShowUnderwaterNoScoreBubblesCommand self);
};

// At the event's end: a bubble says that it is over, and its tap opens the leaderboard's last run, which pays the
// goals passed and ends in the final popup. Ends when that leaderboard has closed; fails when it cannot open.
class UnderwaterGiveLeaderboardRewardsCommand final : public Object {
public:
  Task<> Execute();

private:
  void OnCloseBubble();
  void OnCloseLeaderboard();

  Ref<IUnderwaterConfig> _underwaterUiConfig;
  std::optional<TaskSource<>> _completionSource;
  Ref<ILocationEventTop> _locationEventTop;
};

}  // namespace Tidewell
