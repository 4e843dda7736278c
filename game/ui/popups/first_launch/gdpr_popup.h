#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// Asks for consent; only OK closes it. Its texts are shown as they are.
struct GdprPopupModel final : BaseUiElementModel {
  Action Ok;
  Action ShowPrivacyPolicy;
  Action ShowTermsOfService;
  std::string OkText;
  std::string ShowPrivacyPolicyText;
  std::string ShowTermsOfServiceText;
  std::string HeaderText;
  std::string MessageText;
};

}  // namespace Tidewell
