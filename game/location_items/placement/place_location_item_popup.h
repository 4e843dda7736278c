#pragma once

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class TextTarget;

class PlaceLocationItemPopupModel final : public BaseUiElementModel {
public:
  std::string HeaderLocalizationKey;
  Action OkAction;
  Action CancelAction;
};

// The yes and no of a placing that is paid for with a consumable. Either closes it; the back key is no.
class PlaceLocationItemPopup final : public BaseUiElement<PlaceLocationItemPopupModel> {
  void OnShow() override;
  void Answer(Action action);

  Ref<Button> _buttonOk;
  Ref<Button> _buttonCancel;
  Ref<TextTarget> _headerText;

  STORED(PlaceLocationItemPopup, BaseUiElement, _buttonOk, _buttonCancel, _headerText);
};

}  // namespace Tidewell
