/*
 * Shows a banner for a finished achievement step and hides it when a timer runs out.
 * OnCreateElement sets the text, OnSetVisible starts the timer and OnDestroyElement cancels it
 * through the cancellation source that they share.
 */
#include "engine/loop/waits.h"
#include "game/narrative/achievements/achievement_notification_popup_model.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// A banner at the top that names a finished step of an achievement, and goes by itself.
class AchievementNotificationPopup final : public BaseUiElement<AchievementNotificationPopupModel> {
  Task<> OnCreateElement() override {
    _descriptionLocalizationTarget->SetLocalizationKey(Model()->DescriptionKey);
    co_await BaseUiElement::OnCreateElement();
  }

  void OnSetVisible(bool isVisible, bool /*force*/) override {
    // The source is null once the element is destroyed, and then no new timer starts.
    if (isVisible && _timeoutCancellationTokenSource) DelayedHide().Forget();
  }

  Task<> OnDestroyElement() override {
    if (_timeoutCancellationTokenSource) _timeoutCancellationTokenSource->Cancel();
    _timeoutCancellationTokenSource.reset();
    return {};
  }

  Task<> DelayedHide() {
    // Either the end of the popup's lifetime or the cancel in OnDestroyElement cuts the wait
    // short.
    const auto wait = CancellationSource::Linked(Lifetime(), _timeoutCancellationTokenSource->Token());
    co_await Delay(FromSeconds(_hideDelay), wait.Token());
    Hide();
  }

  Ref<TextTarget> _descriptionLocalizationTarget;
  float _hideDelay = 3;

  std::unique_ptr<CancellationSource> _timeoutCancellationTokenSource = std::make_unique<CancellationSource>();

  STORED(AchievementNotificationPopup, BaseUiElement, _descriptionLocalizationTarget, _hideDelay);
};

REGISTER_STORED(AchievementNotificationPopup);

}  // namespace Tidewell
