/*
 * Answers whether interface elements lie under a point or have a handler for a model, and turns
 * the screen's safe area into an inset per edge, each passed through SaveAreaCheck.
 */
#include "game/ui/framework/screen/ui_utility.h"

#include "engine/render/screen.h"
#include "game/core/session/session.h"
#include "game/location/input/pointer/raycast_utility.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

bool UiUtility::HasUiElementsUnderPointer(Vector2 screenPosition,
                                          const std::function<bool(const Ref<SceneObject>&)>& predicate) {
  std::vector<Ref<SceneObject>> objects;
  return RaycastUtility::RaycastUi(screenPosition, predicate, objects);
}

bool UiUtility::HasModel(const std::type_info& modelType) {
  const auto elements = Session::Service::Get<IUiService>()->ElementsModule();
  // Without an elements module the answer is no.
  return elements && elements->HasHandler(modelType);
}

float UiUtility::GetLeftSaveAreaOffset() { return SaveAreaCheck(Screen::SafeArea().X); }

float UiUtility::GetRightSaveAreaOffset() { return SaveAreaCheck(Screen::Area().Width - Screen::SafeArea().Max().X); }

// Y grows upwards here, so the top inset is measured from the safe area's Max.
float UiUtility::GetUpSaveAreaOffset() { return SaveAreaCheck(Screen::Area().Height - Screen::SafeArea().Max().Y); }

float UiUtility::GetDownSaveAreaOffset() { return SaveAreaCheck(Screen::SafeArea().Y); }

float UiUtility::SaveAreaCheck(float inset) {
  constexpr float SAVE_AREA_OFFSET = 2;
  constexpr float SAVE_AREA_MAX = 300;
  // An inset of 44 gives 46 and one of 300 gives 302, but 301 gives 0; zero and negative ones pass
  // unchanged, without the added room.
  if (inset > SAVE_AREA_MAX) return 0;
  return inset > 0 ? inset + SAVE_AREA_OFFSET : inset;
}

}  // namespace Tidewell
