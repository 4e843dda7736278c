/*
 * Declares the messages that battle pass code publishes and that listeners such as the HUD
 * subscribe to, so neither side needs to know the other. Each struct names itself as the argument
 * of BaseMessage, which keeps the subscriptions of one type apart from those of another. Publish
 * takes the values in field order, so reordering fields changes what the existing calls mean.
 * Several messages carry no data; their listeners read the current state for themselves.
 */
#pragma once

#include <vector>

#include "game/battle_pass/screens/battle_pass_screen_type.h"
#include "game/battle_pass/season/battle_pass_source_type.h"
#include "game/core/bus/base_message.h"

namespace Tidewell {
class BattlePassReward;
class IBattlePass;
class IBattlePassDailyTask;
class IBattlePassTask;
class IConsumableConfig;
}  // namespace Tidewell

// A season with its score, tasks and rewards, and its map.
namespace Tidewell::Message::BattlePass {

struct Started : BaseMessage<Started> {
  Ref<IBattlePass> StartedBattlePass;
};
struct Finished : BaseMessage<Finished> {
  Ref<IBattlePass> FinishedBattlePass;
};
struct Timeout : BaseMessage<Timeout> {};
// Sent at a season's end once it has been finished and released, so a listener that reads the
// state again no longer finds it running.
struct StateUpdated : BaseMessage<StateUpdated> {};
struct LaunchedFromPopup : BaseMessage<LaunchedFromPopup> {
  Ref<IBattlePass> LaunchedBattlePass;
};
struct SwitchedScreen : BaseMessage<SwitchedScreen> {
  Ref<IBattlePass> BattlePass;
  BattlePassSourceType SourceType{};
};
struct LockScreen : BaseMessage<LockScreen> {
  bool Lock = false;
};
struct ChangeScreen : BaseMessage<ChangeScreen> {
  Ref<IBattlePass> BattlePass;
  BattlePassScreenType ScreenType{};
};

namespace Premium {
struct Toggle : BaseMessage<Toggle> {
  bool Enabled = false;
};
// Opens each purchase attempt. Exactly one of Bought or CanceledPurchase follows, with the same
// season and source, and any exception from the store counts as canceled.
struct TriedPurchase : BaseMessage<TriedPurchase> {
  Ref<IBattlePass> BattlePass;
  BattlePassSourceType SourceType{};
};
struct Bought : BaseMessage<Bought> {
  Ref<IBattlePass> BattlePass;
  BattlePassSourceType SourceType{};
};
struct CanceledPurchase : BaseMessage<CanceledPurchase> {
  Ref<IBattlePass> BattlePass;
  BattlePassSourceType SourceType{};
};
}  // namespace Premium

namespace Score {
// Value is the whole score, not the amount added: the score element writes it out as it comes.
struct Updated : BaseMessage<Updated> {
  int Value = 0;
};
struct Seen : BaseMessage<Seen> {
  int Value = 0;
};
// The score that the player was last told of, which the season's record keeps as "scoreNotified". No screen tells the
// player of a score yet, so nothing sends it.
struct Notified : BaseMessage<Notified> {
  int Value = 0;
};
}  // namespace Score

namespace Visual {
struct CheckpointComplete : BaseMessage<CheckpointComplete> {
  float CheckpointScore = 0;
};
struct BarComplete : BaseMessage<BarComplete> {
  int BarIndex = 0;
};
struct TooltipShown : BaseMessage<TooltipShown> {};
struct CharacterMoveComplete : BaseMessage<CharacterMoveComplete> {};
struct ScrollToCharacter : BaseMessage<ScrollToCharacter> {};
}  // namespace Visual

namespace Task {
struct Updated : BaseMessage<Updated> {};
struct UpdatedSpecific : BaseMessage<UpdatedSpecific> {
  Ref<IBattlePassTask> Task;
  bool IsDaily = false;
  bool GotCompleted = false;
};
struct ResourcesChanged : BaseMessage<ResourcesChanged> {
  struct Change {
    Ref<IConsumableConfig> Config;
    int Count = 0;
  };
  std::vector<Change> Consumables;
};
struct Activated : BaseMessage<Activated> {
  Ref<IBattlePass> BattlePass;
  Ref<IBattlePassTask> Task;
  bool IsDaily = false;
};
struct Completed : BaseMessage<Completed> {
  Ref<IBattlePass> BattlePass;
  Ref<IBattlePassTask> Task;
  bool IsDaily = false;
};
struct Expired : BaseMessage<Expired> {
  Ref<IBattlePass> BattlePass;
  Ref<IBattlePassDailyTask> Task;
};
}  // namespace Task

namespace Tutorial {
struct Started : BaseMessage<Started> {};
struct ScrollFinished : BaseMessage<ScrollFinished> {};
}  // namespace Tutorial

namespace Reward {
struct Unlocked : BaseMessage<Unlocked> {
  Ref<IBattlePass> BattlePass;
  Ref<BattlePassReward> Reward;
};
// BattlePass can be null when a season's end gives the rewards, because no module may be active by
// then.
struct Claimed : BaseMessage<Claimed> {
  Ref<IBattlePass> BattlePass;
  Ref<BattlePassReward> Reward;
};
// Follows the Unlocked messages of the same score change, when the final reward is among them.
struct UnlockedFinal : BaseMessage<UnlockedFinal> {
  Ref<IBattlePass> CurrentBattlePass;
};
}  // namespace Reward

}  // namespace Tidewell::Message::BattlePass
