#pragma once

#include <functional>
#include <vector>

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IQuest;

// The quest popup. It asks for its quests each time it refreshes.
class QuestPopupModel final : public BaseUiElementModel {
public:
  std::function<std::vector<Ref<IQuest>>()> Quests;
};

}  // namespace Tidewell
