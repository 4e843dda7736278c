#pragma once

#include "base/async/task.h"
#include "game/services/localization/localization_tag.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class Sprite;
class Timer;

// Tells the player something; it has one button. A blank key keeps the template's text.
struct AlertPopupModel final : BaseUiElementModel {
  Action Ok;
  std::string HeaderTextKey;
  std::string MessageTextKey;
  std::string ButtonTextKey;
  Ref<Sprite> Icon;
  std::vector<LocalizationTag> LocalizationTags;

  // Its ticks refresh the message, and its end closes the alert without running Ok.
  Ref<Tidewell::Timer> Timer;
};

struct ShowAlertPopupCommand {
  Task<> Execute() const;

  std::string HeaderTextKey;
  std::string MessageTextKey;
  std::string ButtonTextKey;
};

}  // namespace Tidewell
