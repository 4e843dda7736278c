#pragma once

#include <string>

#include "base/events/subscription.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class IUiElementPresenter;

// A portal's ring on the season path: a tap names it and says what it does, in a tooltip over it.
class BattlePassPortalView final : public ClickableView {
protected:
  void OnInitialize() override;
  void OnRelease() override;

private:
  void ShowTooltip();
  void HideTooltip();

  std::string _titleKey;
  std::string _descriptionKey;
  Subscription _taps;
  Ref<IUiElementPresenter> _tooltip;

  STORED(BattlePassPortalView, ClickableView, _titleKey, _descriptionKey);
};

}  // namespace Tidewell
