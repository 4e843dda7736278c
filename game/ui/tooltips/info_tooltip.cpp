/*
 * Shows a short text beside a target, taken from a function, a ready string or a key. An updatable
 * tooltip asks for its text again at each tick of a timer, which lives until the element is
 * destroyed.
 */
#include "game/ui/tooltips/info_tooltip.h"

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/time/time_utility.h"
#include "game/core/timers/timer.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_utility.h"

namespace Tidewell {

REGISTER_STORED(InfoTooltip);

Task<> InfoTooltip::OnCreateElement() {
  // The ready string is used only when it is not empty and there is no DescriptionText; ShowKey
  // settles the rest.
  if (Model()->DescriptionText || Model()->DescriptionString.empty())
    ShowKey();
  else
    _descriptionText->SetText(Model()->DescriptionString);

  if (Model()->IsUpdatable) {
    _timer = Timer::Create(GetTickInterval(Model()->EndTime), Repeat::Yes);
    EngineEvents() += _timer->TickEvent.Subscribe(this, &InfoTooltip::ShowKey);
  }
  // Placed after the text is set, because the text decides the size to be placed.
  Place();
  EngineEvents() += PlaceAgainOnScreenChanges(Bind(this, &InfoTooltip::Place));
  return BaseUiElement::OnCreateElement();
}

Task<> InfoTooltip::OnDestroyElement() {
  // The field is emptied before the release, so a repeated call finds no timer.
  if (_timer) std::exchange(_timer, nullptr)->Release();
  return {};
}

void InfoTooltip::ShowKey() {
  if (Model()->DescriptionText) {
    _descriptionText->SetText(Model()->DescriptionText());
    return;
  }
  // Without a key function the blank key leaves the text target on its template's key.
  _descriptionText->SetLocalizationKey(Model()->DescriptionKey ? Model()->DescriptionKey() : "");
}

void InfoTooltip::Place() {
  const Ref<RectTransform>& target = Model()->TargetRectTransform;
  PlaceBeside(*this, target, _offset, Model()->Side);
  PointTailAt(*this, Model()->ShowArrows ? target : nullptr, _arrowUp, _arrowDown);
}

}  // namespace Tidewell
