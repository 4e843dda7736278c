#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// The system alert, which only its buttons close. Its texts are keys with UseLocalization, and else shown as they are.
struct AlertMessageModel final : BaseUiElementModel {
  std::string HeaderText;
  std::string MessageText;
  bool UseLocalization = false;
  bool ShowRetry = false;
  bool ShowReload = false;
  bool ShowOk = false;
  std::string OkOverrideText;
  std::string RetryOverrideText;
  std::string ReloadOverrideText;
  Action ReloadAction;
  Action RetryAction;
  Action OkAction;
};

}  // namespace Tidewell
