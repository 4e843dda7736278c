#pragma once

#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class SpeedUpBaseSkipObject;
class TextTarget;
class UiProgressBar;
class UseBoosterButton;

// The bubbles neither price nor spend anything: the item's state does, through these.
struct SpeedUpModel : BaseUiElementModel {
  std::function<std::string()> GetTitleLocalizationKey;
  std::function<int()> SpeedUpCost;       // Absent when the work cannot be bought out.
  std::function<Task<>()> SpeedUpAction;  // Holds a busy flag of its state: it may be pressed while it pays.
  std::string BoosterUid;
};

// A working item's name and progress, and the way to finish at once: a booster if the player holds one, else diamonds.
class SpeedUpBubble : public BaseUiElement<SpeedUpModel> {
protected:
  Task<> OnPreCreateElement() override;
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

  Task<> ShowPayment(bool mayUseBooster);
  Task<> SpeedUp();
  void ShowProgress(const std::string& text, double fraction);
  void ShowCost(int cost);

  const Ref<SpeedUpBaseSkipObject>& SpeedUpWidget() const { return _speedUpWidget; }
  const Ref<UseBoosterButton>& BoosterButton() const { return _useBoosterButton; }

private:
  Ref<TextTarget> _name;
  Ref<UiProgressBar> _buildProgressBar;
  Ref<TextTarget> _progressTextField;
  Ref<SpeedUpBaseSkipObject> _speedUpWidget;
  Ref<UseBoosterButton> _useBoosterButton;

  STORED(SpeedUpBubble, BaseUiElement, _name, _buildProgressBar, _progressTextField, _speedUpWidget, _useBoosterButton);
};

}  // namespace Tidewell
