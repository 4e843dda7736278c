/*
 * Runs the stored action as a task when the button is pressed, and decides what a further press
 * does while it runs.
 */
#include "game/ui/widgets/buttons/clickable_ui_element.h"

#include "engine/canvas/controls/button.h"
#include "game/core/log/log.h"
#include "game/narrative/nodes/base_condition.h"

namespace Tidewell {

REGISTER_STORED(ClickableUiElement);

std::vector<AssetUid> ClickableUiElement::GetAssets() const {
  std::vector<AssetUid> assets;
  for (const auto& holder : {As<IAssetsHolder>(_clickAction), As<IAssetsHolder>(_cancelAwaitCondition)})
    if (holder) std::ranges::move(holder->GetAssets(), std::back_inserter(assets));
  return assets;
}

Task<> ClickableUiElement::OnCreateElement() {
  EngineEvents() += _button->OnClick.Subscribe(this, &ClickableUiElement::OnButtonClick);
  return SimpleUiElement::OnCreateElement();
}

void ClickableUiElement::OnButtonClick() {
  if (_clickAction) Execute().Forget();
}

Task<> ClickableUiElement::Execute() {
  if (_clicked) {
    // Without a condition, a press during an awaited run is dropped. With one, the press goes on
    // to run the action, and the earlier run is cancelled first only if the condition holds.
    if (!_cancelAwaitCondition) co_return;
    if ((co_await _cancelAwaitCondition->Check(false)).Result) _cancellationTokenSource.CancelAndRenew();
  }
  // Unsubscribes before the action starts, so no press can come in while it runs.
  if (_singleClick) EngineEvents().Clear();
  _clicked = _awaitResult;
  try {
    co_await _clickAction->Execute().WithToken(_cancellationTokenSource.Token());
  } catch (const CancelledError&) {
  } catch (const std::exception& error) {
    Log::Exception(error);
  }
  // Also reached after a cancelled or failed run, since both are caught above; otherwise the
  // button would stay locked.
  _clicked = false;
}

}  // namespace Tidewell
