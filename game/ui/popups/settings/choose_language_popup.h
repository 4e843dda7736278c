#pragma once

#include "game/services/localization/language.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// Offers the languages that its template lists.
struct ChooseLanguagePopupModel final : BaseUiElementModel {
  std::function<Language()> CurrentLanguage;

  // It must call back however the change ends: the popup is locked until then.
  std::function<void(Language, Action)> ChangeLanguage;
};

}  // namespace Tidewell
