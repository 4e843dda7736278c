#pragma once

#include "base/stored/asset_reference.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class Sprite;

// The general dialog with OK and Cancel. A blank key keeps the template's text, and any way of closing it but OK
// cancels.
struct ConfirmDialogPopupModel : BaseUiElementModel {
  std::string HeaderTextKey;
  std::string MessageTextKey;
  std::string InfoText;  // Shown as it is.
  AssetReference IconReference;
  Ref<Sprite> Icon;
  Action OnOk;
  std::string OkButtonTextKey;
  Action OnCancel;
  std::string CancelButtonTextKey;
  bool OkButtonDisable = false;
  bool CancelButtonDisable = false;
};

}  // namespace Tidewell
