/*
 * Draws a count against a maximum, both pulled from the model at each refresh. Nothing here
 * watches the count: the owner has to call the model's `OnUpdate`, which leads to `Refresh` from
 * creation until destruction.
 */
#include "game/events/underwater/ui/oxygen_bubble.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "game/location_items/pivots/pivot.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"

namespace Tidewell {

REGISTER_STORED(OxygenBubble);

Ref<IPivot> OxygenBubble::PointerPivot() const { return _pointerPivot; }

Task<> OxygenBubble::OnCreateElement() {
  // The bar needs its model before the first `Refresh`, which skips a bar without one.
  if (_progressBar) _progressBar->SetAndUpdateModel(New<UiProgressBarModel>());
  Refresh();
  Model()->OnUpdate = Bind(this, &OxygenBubble::Refresh);
  if (_bubbleButton)
    EngineEvents() += _bubbleButton->OnClick.Subscribe(this, [this] {
      // A copy: the action may replace itself in the model.
      if (const Action action = Model()->ClickAction) action();
    });
  return BaseUiElement::OnCreateElement();
}

Task<> OxygenBubble::OnDestroyElement() {
  if (Model()) Model()->OnUpdate = nullptr;
  return {};
}

void OxygenBubble::Refresh() {
  // Without a getter the text reads 0/0 and the bar stays empty. A count of 30 against 20 reads
  // 30/20, but the bar stops at 1.
  const auto [count, maximum] = Model()->GetCapacity ? Model()->GetCapacity() : std::pair{0, 0};
  if (_consumableCount) _consumableCount->SetText(Format("{0}/{1}", count, maximum));
  if (_progressBar && _progressBar->Model())
    _progressBar->Model()->SetNormalizedValue(
        maximum > 0 ? std::clamp(static_cast<float>(count) / static_cast<float>(maximum), 0.0f, 1.0f) : 0.0f);
}

}  // namespace Tidewell
