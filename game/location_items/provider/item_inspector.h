#pragma once

#include "base/events/subscription.h"
#include "game/core/providers/logic_module.h"

namespace Tidewell {

class IClickTarget;
class IUiElementPresenter;

// For testers: with the tooltips cheat on, a tap on an item shows its uid, state, cell and size.
class ItemInspector final : public BaseLogicModule {
private:
  Task<> OnInitialize() override;
  void OnRelease() override;
  void OnClick(const Ref<IClickTarget>& target);
  void HideTooltip();

  Subscription _clicks;
  Ref<IUiElementPresenter> _tooltip;
};

}  // namespace Tidewell
