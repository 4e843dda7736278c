/*
 * Fills the popup from its model and sends both buttons and the back key through Answer(), which
 * runs the chosen action and closes.
 */
#include "game/location_items/placement/place_location_item_popup.h"

#include "engine/canvas/controls/button.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

REGISTER_STORED(PlaceLocationItemPopup);

void PlaceLocationItemPopup::OnShow() {
  EngineEvents() += _buttonOk->OnClick.Subscribe(this, [this] { Answer(Model()->OkAction); });
  EngineEvents() += _buttonCancel->OnClick.Subscribe(this, [this] { Answer(Model()->CancelAction); });
  EngineEvents() += Message::Ui::BackButton::Subscribe(this, [this] { Answer(Model()->CancelAction); });  // Back is No.
  _headerText->SetLocalizationKey(Model()->HeaderLocalizationKey);
}

void PlaceLocationItemPopup::Answer(Action action) {
  // A model may leave an action unset; the popup then just closes. A set action runs before
  // Hide().
  if (action) action();
  Hide();
}

}  // namespace Tidewell
