#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class SceneObject;

// The loading screen: a background and a percentage, which it reads again at every UpdateModel.
struct GameLoadingUIModel final : BaseUiElementModel {
  std::function<float()> GetProgress;  // From 0 to 100.
  // For the process that drives the screen; the screen itself shows only the percentage.
  std::function<std::string()> GetInfoMessage;
  std::function<bool()> IsCompleted;
  Ref<SceneObject> BackgroundTemplate;
};

// While the loading screen is up or still fading out. What opens meanwhile may be taken away with the place that is
// left, so a popup that must be seen waits for the place that comes.
bool LoadingScreenShows();

}  // namespace Tidewell
