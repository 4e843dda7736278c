/*
 * Asks the player to confirm a placement and answers through the completion source in the model.
 * Cancel and the back key complete it with false; confirming completes it with true only if the
 * place is allowed and the offer is in view. Model updates redraw the price and the state of the
 * confirm button while the question stands.
 */
#include "game/commerce/shop/placing/shop_confirm_place_popup.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/data_container.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/queue/delayed_visibility_handler.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/ui_messages.h"
#include "game/ui/widgets/images/grayscale_effect.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

REGISTER_STORED(ShopConfirmPlacePopup);

Task<> ShowConfirmPlacePopup(const Ref<ShopConfirmPlacePopupModel>& model) {
  const auto data = New<DataContainer>();
  // Sets the time for which other popups hold back to 5 seconds.
  data->AddComponent(New<DelayedVisibilityHandler>(5s));
  return ShowElementCommand({.Model = model, .HashType = HashGenerationType::ByModelRef, .DataContainer = data})
      .Execute();
}

Task<> ShopConfirmPlacePopup::OnCreateElement() {
  EngineEvents() += _buttonConfirm->OnClick.Subscribe(this, &ShopConfirmPlacePopup::OnConfirm);
  // Reads the model when tapped, not when the handler is made, so the answer goes to the question
  // that is current then.
  const auto cancel = [this] { TaskSource(Model()->CompletionSource).Complete(false); };
  EngineEvents() += _buttonCancel->OnClick.Subscribe(this, cancel);
  EngineEvents() += Message::Ui::BackButton::Subscribe(this, cancel);  // The back key is No.
  // Draws the first model, so the popup does not start with the prefab's price and icon.
  OnModelUpdated();
  return BaseUiElement::OnCreateElement();
}

void ShopConfirmPlacePopup::OnModelUpdated() {
  // The gray only shows that the place is not allowed; the button still takes taps, so that
  // OnConfirm can tell the player why.
  Model()->IsCanConfirm ? _grayscaleEffect->Hide() : _grayscaleEffect->Show();
  _textPrice->Owner()->SetActive(Model()->Price != 0);
  _icon->Owner()->SetActive(Model()->Price != 0);
  _textPrice->SetText(LocalizationUtility::ToGroupedString(Model()->Price));
  _icon->SetSprite(Model()->Icon);
}

// Through a copy, since whoever waits may put the next source into the model.
void ShopConfirmPlacePopup::OnConfirm() const {
  if (Model()->IsCanConfirm)
    ConfirmWhenSeen().Forget();
  else
    ShowUiFlyingTextCommand(_lockTextKey, _buttonConfirm->Owner()->Position()).Execute().Forget();
}

Task<> ShopConfirmPlacePopup::ConfirmWhenSeen() const {
  // Model and source are both held before the await, so that a late answer cannot settle a
  // question put in the meantime.
  const Ref<ShopConfirmPlacePopupModel> model = Model();
  const TaskSource<bool> answer = model->CompletionSource;
  // If the offer was not in view, the source stays open and the player can tap again. A model
  // without this function counts as seen.
  if (model->IsOfferSeen && !co_await model->IsOfferSeen()) co_return;
  // The player may have moved the offer somewhere it does not fit while it came into view.
  if (model->IsCanConfirm) TaskSource(answer).Complete(true);
}

}  // namespace Tidewell
