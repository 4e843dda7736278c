/*
 * Declares the messages that tell other code what happens in the regatta: state changes, tasks
 * taken or finished, buoys, rewards and shop visits. Each message passes its own type to
 * BaseMessage, which makes it distinct even where its fields match another's. Messages without
 * fields say only that something happened; the others carry values that the sender fills in.
 */
#pragma once

#include <string>

#include "game/core/bus/base_message.h"
#include "game/regatta/tutorial/regatta_tutorial_event_type.h"

namespace Tidewell {
// Forward declarations are enough because the messages hold these types through Ref; code that
// looks inside one needs its full header.
class IConsumableConfig;
class RegattaSeasonInfo;
class RegattaTask;
}  // namespace Tidewell

// The clan boat race.
namespace Tidewell::Message::Regatta {

struct Initialized : BaseMessage<Initialized> {};
struct StateChanged : BaseMessage<StateChanged> {};
struct Update : BaseMessage<Update> {};
struct FailedTask : BaseMessage<FailedTask> {};
struct Created : BaseMessage<Created> {};
struct GoRegattaViaSticker : BaseMessage<GoRegattaViaSticker> {};
struct GoRegattaViaTaskInfo : BaseMessage<GoRegattaViaTaskInfo> {};
struct SeasonShopOpenViaLocationItem : BaseMessage<SeasonShopOpenViaLocationItem> {};
struct SeasonShopOpenViaUi : BaseMessage<SeasonShopOpenViaUi> {};
struct ShuffleCard : BaseMessage<ShuffleCard> {};
struct SpeedUpTask : BaseMessage<SpeedUpTask> {};
struct ShipPopupShowed : BaseMessage<ShipPopupShowed> {};
struct BuoyAchieved : BaseMessage<BuoyAchieved> {
  int BouyIndex = 0;
};
// Has the same fields as CompleteTask but remains a separate type, so a change to one does not
// carry over to the other.
struct CancelActiveTask : BaseMessage<CancelActiveTask> {
  std::string TaskDifficulty;
  std::string TaskSubtype;
  int TokensNumber = 0;
  std::string TaskType;
  int TaskQuantity = 0;
  int TaskReward = 0;
};
struct CompleteTask : BaseMessage<CompleteTask> {
  std::string TaskDifficulty;
  std::string TaskSubtype;
  int TokensNumber = 0;
  std::string TaskType;
  int TaskQuantity = 0;
  int TaskReward = 0;
};
struct RegattaEnd : BaseMessage<RegattaEnd> {
  int Score = 0;
  int Place = 0;
};
struct RewardReceived : BaseMessage<RewardReceived> {
  Ref<IConsumableConfig> ConsumableConfig;
  int Amount = 0;
  int Place = 0;
};
// Carries the difficulty twice, as text and as a number, so a sender has to fill both.
struct ReplaceTask : BaseMessage<ReplaceTask> {
  std::string TaskDifficulty;
  std::string TaskType;
  int TaskQuantity = 0;
  int TaskReward = 0;
  int Difficulty = 0;
};
struct SeasonShopBought : BaseMessage<SeasonShopBought> {
  int ItemsCount = 0;
  std::string ItemUid;
};
// Hands over the task itself, whereas the cancel and complete messages carry separate values
// describing it.
struct TakeTask : BaseMessage<TakeTask> {
  Ref<RegattaTask> Task;
};
struct TakeRewardCard : BaseMessage<TakeRewardCard> {
  Ref<RegattaSeasonInfo> SeasonInfo;
  int Amount = 0;
  std::string ConsumableUid;
  int BouyCount = 0;
};
struct TokenOverStorage : BaseMessage<TokenOverStorage> {
  int TokensCount = 0;
};
struct TokensChanged : BaseMessage<TokensChanged> {
  int Tokens = 0;
  int Delta = 0;
};
struct GetRegattaReward : BaseMessage<GetRegattaReward> {
  std::string EventName;
  int TaskCompleted = 0;
  int Place = 0;
};
// The braces value-initialize the type, so a message sent without setting it holds no
// indeterminate value.
struct TutorialEvent : BaseMessage<TutorialEvent> {
  RegattaTutorialEventType EventType{};
};

}  // namespace Tidewell::Message::Regatta

namespace Tidewell::Message::Other {
// Lives in the Other namespace, so it must be named through that and not through Regatta.
struct RegattaTaskComplete : BaseMessage<RegattaTaskComplete> {
  int Score = 0;
};
}  // namespace Tidewell::Message::Other
