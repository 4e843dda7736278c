/*
 * Fades an icon in and out without end from the moment its alert is shown.
 */
#include "game/ui/popups/alerts/no_connection_alert.h"

#include "engine/canvas/graphics/image.h"
#include "engine/tween/tweens.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class NoConnectionAlert final : public BaseUiElement<NoConnectionAlertModel> {
  void OnShow() override {
    // The tint starts from clear white, so the yoyo swings between unseen and opaque: at a
    // duration of 1, two seconds a pulse.
    _noConnectionIco->SetColor(Color::White().WithAlpha(0));
    Tweens::Tint(_noConnectionIco, Color::White(), _pulseDuration)
        ->SetEase(Easing::Linear)
        ->SetLoops(-1, LoopType::Yoyo);
  }

  Ref<Image> _noConnectionIco;
  float _pulseDuration = 1;

  STORED(NoConnectionAlert, BaseUiElement, _noConnectionIco, _pulseDuration);
};

REGISTER_STORED(NoConnectionAlert);

}  // namespace Tidewell
