#pragma once

#include <vector>

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IAchievement;

// The settings popup's achievements tab: the achievements as they were when the popup opened.
struct AchievementTabModel final : BaseUiElementModel {
  std::vector<Ref<IAchievement>> Achievements;

  static Ref<AchievementTabModel> Create();
};

}  // namespace Tidewell
