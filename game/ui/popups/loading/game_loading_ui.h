#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class SceneObject;

// The loading screen: a background and a percentage, which it reads again at every UpdateModel.
struct GameLoadingUIModel final : BaseUiElementModel {
  std::function<float()> GetProgress;  // From 0 to 100.
  Ref<SceneObject> BackgroundTemplate;
};

}  // namespace Tidewell
