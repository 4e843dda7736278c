/*
 * Decides what makes a shown bubble hide, for three kinds of presenter. Each adds its message
 * subscriptions to the set given to ListenWhileShown, and their handlers end in HideTarget. A tap
 * is judged first by the type of its click target and then, for objects, by whether the object is
 * one that the bubble tolerates.
 */
#include "game/ui/bubbles/bubble_presenters.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location_items/pivots/pivot.h"
#include "game/ui/framework/behaviours/popup_behaviours.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {
namespace {

// Null without a model, without a pivot, or once the pivot is no longer alive. Two such nulls
// compare equal, so a caller has to rule null out before comparing.
Ref<SceneObject> RootObjectOf(const Ref<IUiElementModel>& model) {
  const Ref<IPivot> pivot = model ? model->Pivot() : nullptr;
  return Alive(pivot) ? pivot->RootGameObject() : nullptr;
}

Subscription HideOnRequest(IUiElementPresenter& presenter) {
  return Message::Ui::HideBubbles::Subscribe(&presenter, [&presenter](const Message::Ui::HideBubbles& request) {
    // A hidden presenter leaves the request untouched, so Closed is set only by a bubble that was
    // really open.
    if (!presenter.IsVisible()) return;
    request.Closed = true;
    presenter.HideTarget();
  });
}

// A notice without a veil, as a season task's step, leaves open the bubble that the player works in.
bool IsWorkedIn(const Message::Ui::Element::PopupShown& shown) {
  // A message without an element has no behaviour to ask for, so it counts as a popup that hides
  // the bubble.
  return !shown.Element || !IsVeillessNotice(shown.Element->Behaviour());
}

}  // namespace

void BaseBubblePresenter::ListenWhileShown(Subscriptions& listening) {
  if (const auto model = Model()) model->GivesWayToPopups = true;
  listening += Message::Input::Click::Subscribe(this, [this](const Message::Input::Click& click) {
    if (HidesOnClick(click.ClickTarget)) HideTarget();
  });
  listening += Message::Input::Grab::Begin::Subscribe(this, &BaseBubblePresenter::HideTarget);
  listening += HideOnRequest(*this);
  listening += Message::Input::PointerDown::Subscribe(this, [this](const Message::Input::PointerDown& down) {
    // A press on an interface element is let through, so that touching the bubble's own button
    // does not take the bubble away before the tap is complete.
    if (!down.PointedElement) HideTarget();
  });
  listening += Message::Ui::Element::PopupShown::Subscribe(this, [this](const Message::Ui::Element::PopupShown& shown) {
    if (!shown.ElementModel->KeepVisualAppliance && IsWorkedIn(shown)) HideTarget();
  });
}

bool BaseBubblePresenter::HidesOnClick(const Ref<IClickTarget>& target) const {
  // A tapped object hides the bubble unless it belongs to the bubble's item, and a tap on the
  // world always hides it. Other kinds of target, such as an interface element, do not.
  const auto tapped = As<GameObjectClickTarget>(target);
  return tapped ? !IsOwnObject(tapped->GameObject) : Is<WorldClickTarget>(target);
}

bool BaseBubblePresenter::IsOwnObject(const Ref<SceneObject>& object) const {
  try {
    return object->IsChildOf(*Model()->Pivot()->RootGameObject());
  } catch (const std::exception& error) {
    // An exception on the way from the model to the root object makes the tapped object count as
    // foreign, so HidesOnClick answers true and the bubble goes.
    Log::Error(error.what());
    return false;
  }
}

void BaseCustomizableBubblePresenter::ListenWhileShown(Subscriptions& listening) {
  listening += Message::Input::Click::Subscribe(this, [this](const Message::Input::Click& click) {
    if (HidesOnClick(click.ClickTarget)) HideTarget();
  });
}

bool BaseCustomizableBubblePresenter::HidesOnClick(const Ref<IClickTarget>& target) const {
  // An unset predicate means no, so a bubble whose owner sets none of the three stays open at
  // every tap.
  const auto allows = [](const std::function<bool()>& predicate) { return predicate && predicate(); };
  if (const auto tapped = As<GameObjectClickTarget>(target))
    return allows(HideOnGameObjectTargetClick) && !IsRootObject(tapped->GameObject);
  if (const auto tapped = As<UiClickTarget>(target))
    return allows(HideOnUiTargetClick) && !(tapped->Element && IsRootObject(RootObjectOf(tapped->Element->Model())));
  return Is<WorldClickTarget>(target) && allows(HideOnWorldTargetClick);
}

bool BaseCustomizableBubblePresenter::IsRootObject(const Ref<SceneObject>& object) const {
  // The check for a live object comes first: without it, a null object would match the null that
  // RootObjectOf gives for a model without a pivot.
  return Alive(object) && object == RootObjectOf(Model());
}

void ComplexBubblePresenter::ListenWhileShown(Subscriptions& listening) {
  listening += Message::Input::Click::Subscribe(this, [this](const Message::Input::Click& click) {
    const auto tapped = As<GameObjectClickTarget>(click.ClickTarget);
    // The tapped object itself is looked up in the list, not its parents, so a child of a listed
    // object hides the bubble unless it is listed too. Taps on the world or the interface do
    // nothing here.
    if (tapped && std::ranges::count(_ignoreClickObjects, tapped->GameObject) == 0) HideTarget();
  });
  listening += Message::Input::Grab::Begin::Subscribe(this, &ComplexBubblePresenter::HideTarget);
  listening += HideOnRequest(*this);
  listening += Message::Input::Scroll::Begin::Subscribe(this, &ComplexBubblePresenter::HideTarget);
  listening += Message::Ui::Element::PopupShown::Subscribe(this, [this](const Message::Ui::Element::PopupShown& shown) {
    if (IsWorkedIn(shown)) HideTarget();
  });
}

}  // namespace Tidewell
