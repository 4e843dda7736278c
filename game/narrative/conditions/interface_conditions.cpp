/*
 * Answers questions that the narrative asks about the interface and the camera: popups, marked
 * elements, bubbles and camera movement. The classes keep only their stored settings, so OnCheck
 * reads the session anew at each call and returns what it finds as a CheckResult. Where the way to
 * a value runs through services that can be absent, each link is tested before the next one is
 * asked, and a missing link gives a false answer.
 */
#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/ui/bubbles/single_expanded_target.h"
#include "game/ui/framework/commands/mark_commands.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/queue/ui_popups_queue.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/mark_target.h"

namespace Tidewell {

namespace {

// Goes from the UI service through its elements module to the default queue and the element active
// there. A null at any link comes out as null, so callers cannot tell a missing service from an
// empty queue. Popups in another queue are not seen here.
Ref<IUiElementHandler> ActivePopup() {
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto elements = ui ? ui->ElementsModule() : nullptr;
  const auto queue = elements ? elements->DefaultQueue() : nullptr;
  return queue ? queue->ActiveElement() : nullptr;
}

}  // namespace

// Some popup of the queue is open.
class IsAnyPopupOpen : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override { co_return CheckResult{.Result = ActivePopup() != nullptr}; }

  STORED(IsAnyPopupOpen, BaseCondition);
};

// A part of the interface with a mark is on screen.
class ElementShowedCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    // The temporary command lives until the whole co_await expression is done, so it may suspend
    // without being destroyed midway.
    co_return CheckResult{.Result = co_await CheckElementShowedCommand(_mark).Execute()};
  }

  std::string _mark;

  STORED(ElementShowedCondition, BaseCondition, _mark);
};

// The camera is still moving: gliding on, focusing, or zooming.
class CameraUpdatingCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto camera = Session::Service::TryGet<ICameraService>();
    const auto container = camera ? camera->Container() : nullptr;
    const auto controller = container ? container->GetCameraController() : nullptr;
    // Without a camera, container or controller the && stops before IsUpdating, and the camera
    // counts as being at rest.
    co_return CheckResult{.Result = controller && controller->IsUpdating()};
  }

  STORED(CameraUpdatingCondition, BaseCondition);
};

// One of the bubbles that open one at a time is open.
class RecoveryBubbleExpandedCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto handler = ui ? ui->GetHandler<SingleExpandedHandler>() : nullptr;
    co_return CheckResult{.Result = handler && !handler->Expanded()};
  }

  STORED(RecoveryBubbleExpandedCondition, BaseCondition);
};

// The popup in front carries a mark.
class PopupActiveCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto popup = ActivePopup();
    const auto view = popup ? popup->View() : nullptr;
    const auto object = view ? view->GetSceneObject() : nullptr;
    // GetComponent is asked only of an object that is Alive, and the target is tested again before
    // its marks are read: a popup whose object has no MarkTarget simply does not match.
    const auto target = Alive(object) ? object->GetComponent<MarkTarget>() : nullptr;
    co_return CheckResult{.Result = Alive(target) && Contains(target->Marks(), _mark)};
  }

  std::string _mark;

  STORED(PopupActiveCondition, BaseCondition, _mark);
};

// A popup is being held back; only the level-up popup is ever held.
class PopupDelayedCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    // The comparison is exact, so another name, or an empty one, leaves here before the level
    // provider is asked.
    if (_popupModelName != "LevelUpPopup") co_return CheckResult{};
    const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
    co_return CheckResult{.Result = levels && levels->IsPopupDelayed()};
  }

  std::string _popupModelName;

  STORED(PopupDelayedCondition, BaseCondition, _popupModelName);
};

REGISTER_STORED(IsAnyPopupOpen);
REGISTER_STORED(ElementShowedCondition);
REGISTER_STORED(CameraUpdatingCondition);
REGISTER_STORED(RecoveryBubbleExpandedCondition);
REGISTER_STORED(PopupActiveCondition);
REGISTER_STORED(PopupDelayedCondition);

}  // namespace Tidewell
