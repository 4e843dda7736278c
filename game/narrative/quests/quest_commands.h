#pragma once

#include "base/async/task.h"
#include "base/object/object.h"

namespace Tidewell {

class IQuest;
class IQuestDescription;
class IQuestsModel;

// Stores a quest's current form in its location's table, and tells everybody that it changed. Every stored change
// of a quest goes through it. Without a model it writes the loaded location's table.
struct UpdateQuestCommand {
  Ref<IQuest> Quest;
  bool Progress = false;  // The change comes from a task's progress.
  bool Changes = false;   // A task's completion changed.
  Ref<IQuestsModel> Model;

  // Done when it returns.
  Task<> Execute(this UpdateQuestCommand self);
};

// The player pays diamonds for a task: it is then skipped, and its subquest checks itself again.
struct SkipQuestConditionCommand {
  Ref<IQuestDescription> QuestDescription;

  Task<> Execute(this SkipQuestConditionCommand self);
};

}  // namespace Tidewell
