/*
 * Declares the messages that tell of changes to quests, subquests and conditions, or ask for them,
 * as plain records on BaseMessage. Publish takes the field values in the order of declaration, as
 * in SubQuestStateSwitched::Publish(true, quest, subQuestUid), so moving a field changes what its
 * publishers' arguments mean.
 */
#pragma once

#include <string>

#include "game/core/bus/base_message.h"
#include "game/narrative/conditions/condition_action_event_type.h"

namespace Tidewell {
class ICondition;
class IQuest;
class IQuestDescription;
}  // namespace Tidewell

// Quests, their subquests and conditions.
namespace Tidewell::Message::Quest {

struct Updated : BaseMessage<Updated> {
  Ref<IQuest> Quest;
  bool Progress = false;
  bool Changes = false;
};
struct ClaimReward : BaseMessage<ClaimReward> {
  Ref<IQuest> TargetQuest;
};
struct StateUpdated : BaseMessage<StateUpdated> {
  Ref<IQuest> TargetQuest;
};
// QuestService publishes it after the quest's first subquest was started, so the
// SubQuestStateSwitched message of that subquest arrives earlier.
struct Started : BaseMessage<Started> {
  Ref<IQuest> TargetQuest;
};
struct SkipCondition : BaseMessage<SkipCondition> {
  Ref<IQuestDescription> SkippedCondition;
};
struct ConditionActionEvent : BaseMessage<ConditionActionEvent> {
  std::string ConditionUid;
  ConditionActionEventType EventType{};
};
// One message serves both directions: Started is true from StartSubQuest and false from
// StopSubQuest.
struct SubQuestStateSwitched : BaseMessage<SubQuestStateSwitched> {
  bool Started = false;
  Ref<IQuest> Quest;
  std::string SubQuestUid;
};
struct ConditionCompleted : BaseMessage<ConditionCompleted> {
  Ref<IQuest> Quest;
  Ref<ICondition> Condition;
};
struct Closed : BaseMessage<Closed> {
  Ref<IQuest> CompletedQuest;
};
struct QuestsProviderLoadedMessage : BaseMessage<QuestsProviderLoadedMessage> {};

}  // namespace Tidewell::Message::Quest

namespace Tidewell::Message::Other {
struct StopConditionAction : BaseMessage<StopConditionAction> {
  std::string ActionUid;
};
struct QuestTutorial : BaseMessage<QuestTutorial> {
  std::string Type;
  std::string Subtype;
  bool IsHard = false;
  bool IsNew = false;
};
struct TutorialMovieEvent : BaseMessage<TutorialMovieEvent> {
  bool Shown = false;
  std::string HeaderKey;
};
}  // namespace Tidewell::Message::Other
