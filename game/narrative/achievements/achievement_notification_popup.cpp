#include "engine/loop/waits.h"
#include "game/narrative/achievements/achievement_notification_popup_model.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// A banner at the top that names a finished step of an achievement, and goes by itself.
class AchievementNotificationPopup final : public BaseUiElement<AchievementNotificationPopupModel> {
  void OnShow() override {
    _descriptionText->SetLocalizationKey(Model()->DescriptionKey);
    HideLater().Forget();
  }

  Task<> HideLater() {
    co_await Delay(FromSeconds(_showSeconds), Lifetime());
    Hide();
  }

  Ref<TextTarget> _descriptionText;
  float _showSeconds = 3;

  STORED(AchievementNotificationPopup, BaseUiElement, _descriptionText, _showSeconds);
};

REGISTER_STORED(AchievementNotificationPopup);

}  // namespace Tidewell
