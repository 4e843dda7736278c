#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "base/time/time_span.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class ICompendiumQuest;
class ICompendiumQuestDescription;
class ICompendiumReward;
class RectTransform;

// The quest book of the event location on screen, as the quest button opens it.
class CompendiumPopupModel final : public BaseUiElementModel {
public:
  Ref<ICompendiumQuest> Quest;
  // Whether the event has an end, and the time left until it.
  std::function<std::pair<bool, TimeSpan>()> GetExpirationTime;
  // Done since the book was last opened: their points fly to the bar.
  std::vector<Ref<ICompendiumQuestDescription>> CompletedConditionsInSession;
};

class CompendiumConditionItemModel final : public BaseUiElementModel {
public:
  Ref<ICompendiumQuestDescription> QuestDescription;
  Action HidePopup;
  std::function<void(Ref<RectTransform>)> PlayPointsEffect;
  bool IsCompletedInSession = false;
};

class CompendiumRewardItemModel final : public BaseUiElementModel {
public:
  Ref<ICompendiumReward> Reward;
  bool Reached = false;  // As the points stood when the book was opened.
  std::function<Task<>(Ref<ICompendiumReward>, Ref<RectTransform>)> ClaimReward;

  bool ClaimAvailable() const;
  bool Claimed() const;
};

class CompendiumRewardTooltipModel final : public BaseUiElementModel {
public:
  Ref<RectTransform> TargetTransform;
  Ref<ICompendiumReward> Reward;
};

// The fill of the progress bar and its text: each reward owns an equal share, filled linearly between thresholds.
struct CompendiumProgress {
  int Earned = 0;
  int Max = 0;
  float Fill = 0;

  static CompendiumProgress Of(int earned, const std::vector<int>& thresholds);
};

// The order of the task lines: those done on an earlier map last, then those that can be shown on the map, the open
// ones before the done ones, and the tasks worth more first. `done` says which tasks are done.
int CompareCompendiumTasks(const ICompendiumQuestDescription& first, bool firstDone,
                           const ICompendiumQuestDescription& second, bool secondDone);

}  // namespace Tidewell
