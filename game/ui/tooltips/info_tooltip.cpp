#include "game/ui/tooltips/info_tooltip.h"

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/scene/rect_transforms.h"
#include "game/core/time/time_utility.h"
#include "game/core/timers/timer.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_utility.h"

namespace Tidewell {

REGISTER_STORED(InfoTooltip);

Task<> InfoTooltip::OnCreateElement() {
  if (Model()->DescriptionText || Model()->DescriptionString.empty())
    ShowKey();
  else
    _descriptionText->SetText(Model()->DescriptionString);

  if (Model()->IsUpdatable) {
    _timer = Timer::Create(GetTickInterval(Model()->EndTime), Repeat::Yes);
    EngineEvents() += _timer->TickEvent.Subscribe(this, &InfoTooltip::ShowKey);
  }
  Place();
  EngineEvents() += PlaceAgainOnResize(Bind(this, &InfoTooltip::Place));
  return BaseUiElement::OnCreateElement();
}

Task<> InfoTooltip::OnDestroyElement() {
  if (_timer) std::exchange(_timer, nullptr)->Release();
  return {};
}

void InfoTooltip::ShowKey() {
  if (Model()->DescriptionText) {
    _descriptionText->SetText(Model()->DescriptionText());
    return;
  }
  _descriptionText->SetLocalizationKey(Model()->DescriptionKey ? Model()->DescriptionKey() : "");
}

void InfoTooltip::Place() {
  const Ref<RectTransform>& target = Model()->TargetRectTransform;
  PlaceBeside(*this, target, _offset);

  // The arrows point up and down from the box's middle: beside its target, the tooltip shows none.
  const auto standsOverOrUnder = [&] {
    const Bounds box = GetWorldBounds(GetRect());
    const float x = target->Owner()->Position().X;
    return box.Min.X <= x && x <= box.Max.X;
  };
  const bool showsArrow = Alive(target) && Model()->ShowArrows && standsOverOrUnder();
  const bool pointsUp = showsArrow && target->Owner()->Position().Y > Owner()->Position().Y;
  if (_arrowUp) _arrowUp->SetActive(pointsUp);
  if (_arrowDown) _arrowDown->SetActive(showsArrow && !pointsUp);
}

}  // namespace Tidewell
