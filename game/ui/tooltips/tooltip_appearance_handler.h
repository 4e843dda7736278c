#pragma once

#include "base/events/subscription.h"
#include "game/ui/tooltips/tooltip_model.h"

namespace Tidewell {

class IUiElement;
class IUiElementPresenter;

// Hides a presenter's tooltip when the player does something elsewhere.
class TooltipAppearanceHandler final : public virtual Object {
public:
  // Lasts for as long as the handle. A model that is an IUiTooltipModel has its own flags.
  static Subscription Guard(const Ref<IUiElementPresenter>& presenter, TooltipBehaviourFlags defaultFlags);

private:
  void Subscribe(TooltipBehaviourFlags flags);
  void SubscribeToClicks();
  void HideIf(bool shouldHide) const;
  bool IsOwn(const Ref<Object>& model) const;
  bool IsWithin(const IUiElement& element) const;

  Weak<IUiElementPresenter> _presenter;
  Subscriptions _disposable;
  bool _shown = false;
  bool _pressedWithin = false;  // The last press fell on the tooltip.
};

}  // namespace Tidewell
