/*
 * Keeps one control armed between its first and second tap. Both ways of arming clear the last
 * state, show a hint if there is one, then start a watch on presses and a real-time wait.
 * Whichever of the two ends first goes through StandDown, which clears everything and calls the
 * owner back, while Disarm clears without the call. A static count of the armed objects is kept in
 * step by Hold and Disarm.
 */
#include "game/ui/popups/confirmations/armed_press.h"

#include "base/async/task.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/tooltip_presenters.h"

namespace Tidewell {

namespace {

Task<> After(TimeSpan delay, CancellationToken token, Action then) {
  co_await DelayRealTime(delay, token);
  then();
}

}  // namespace

void ArmedPress::Arm(Object* owner, const Ref<SceneObject>& control, Action standDown, std::string hintKey) {
  // Arming again drops the old hint, watch, wait and callback without calling it, and keeps this
  // object from being counted twice.
  Disarm();
  if (!hintKey.empty()) ShowHint(control, std::move(hintKey), false);
  Hold(owner, control, std::move(standDown));
}

void ArmedPress::ArmSaying(Object* owner, const Ref<SceneObject>& control, Action standDown, std::string hintText) {
  Disarm();
  if (!hintText.empty()) ShowHint(control, std::move(hintText), true);
  Hold(owner, control, std::move(standDown));
}

void ArmedPress::Hold(Object* owner, const Ref<SceneObject>& control, Action standDown) {
  _isArmed = true;
  ++Armed;
  _standDown = std::move(standDown);
  _press = EventSystem::OnAnyPress().Subscribe(owner,
                                               [this, control = Weak<SceneObject>(control)](const PointerEvent& press) {
                                                 // The control is held weakly, so the watch does not
                                                 // keep it alive; once it is gone, the next press
                                                 // stands down.
                                                 const Ref<SceneObject> held = control.Lock();
                                                 const Ref<SceneObject>& pressed = press.CurrentRaycast.Target;
                                                 // A press that hit no object is let pass only when
                                                 // kept over the map; otherwise the next line ends
                                                 // the arming.
                                                 if (held && !pressed && _keptOverMap) return;
                                                 if (!held || !pressed || !pressed->IsChildOf(*held)) StandDown();
                                               });
  // Cancelled with the press, the wait ends before it could reach this.
  After(ARMED_FOR, _timer.Token(), [this] { StandDown(); }).Forget();
}

void ArmedPress::Disarm() {
  // Disarm also runs from the destructor and before each arming, so the count may drop only if
  // Hold had raised it.
  if (_isArmed) --Armed;
  _isArmed = false;
  _press.Reset();
  // Renewing gives the next Hold a token that is not yet cancelled.
  _timer.CancelAndRenew();
  _standDown = nullptr;
  if (const auto hint = std::exchange(_hint, nullptr)) hint->Dispose();
}

// A tooltip rather than a flying text: it keeps to the screen and stays readable over a busy popup until the press is
// confirmed or stands down.
void ArmedPress::ShowHint(const Ref<SceneObject>& control, std::string key, bool isText) {
  const auto tooltip = New<InfoTooltipModel>();
  tooltip->TargetRectTransform = control->GetRect();
  if (isText)
    tooltip->DescriptionString = std::move(key);
  else
    tooltip->DescriptionKey = [key = std::move(key)] { return key; };
  tooltip->ShowArrows = true;
  tooltip->Side = _hintSide;
  _hint = New<SimpleTooltipPresenter<InfoTooltipModel>>(tooltip);
  if (!_keptOverMap) return _hint->ShowTarget();
  // Over the map it may lie on the very item whose next tap confirms: that tap goes through it.
  _hint->ShowTarget([](const Ref<IUiElementHandler>& shown) {
    const auto element = shown ? As<UiElementCore>(shown->View()) : nullptr;
    if (!element || !Alive(element->Owner())) return;
    // An existing group is reused, so the element is not given a second one.
    auto group = element->Owner()->GetComponent<CanvasGroup>();
    if (!group) group = element->Owner()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
  });
}

void ArmedPress::StandDown() {
  if (!_isArmed) return;
  // The callback is taken out first because Disarm clears it, and it runs last so that it finds
  // this object already disarmed and may arm it again.
  const Action standDown = std::move(_standDown);
  Disarm();
  if (standDown) standDown();
}

}  // namespace Tidewell
