#pragma once

#include "game/core/configs/asset_uid.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/ui_action.h"

namespace Tidewell {

class Button;
class ICondition;

// An element with one button that runs an action.
class ClickableUiElement : public SimpleUiElement, public virtual IAssetsHolder {
public:
  std::vector<AssetUid> GetAssets() const override;

protected:
  Task<> OnCreateElement() override;

private:
  void OnButtonClick();
  Task<> Execute();

  Ref<IUiAction> _clickAction;
  bool _singleClick = false;

  // Presses are ignored while the action runs, unless there is a condition; when that holds, the wait also ends.
  bool _awaitResult = false;
  Ref<ICondition> _cancelAwaitCondition;
  Ref<Button> _button;

  bool _clicked = false;
  CancellationSource _cancellationTokenSource;

  STORED(ClickableUiElement, SimpleUiElement, _clickAction, _cancelAwaitCondition, _singleClick, _awaitResult, _button);
};

}  // namespace Tidewell
