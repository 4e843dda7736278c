#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/events/event.h"
#include "game/services/cheats/cheats.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// The readings of the floating button: the frame rate to a tenth, the memory in whole mebibytes.
namespace DebugButtonTexts {

std::string Fps(float fps);
std::string Memory(int64_t mebibytes);

}  // namespace DebugButtonTexts

// The floating button of the testers' tools.
class DebugUiElementModel final : public BaseUiElementModel {
public:
  Weak<ICheatService> CheatsService;
  Event<> OnChangeLanguage;
  Event<CheatGroup> OnGroupEnabled;
};

class DebugPopupModel final : public BaseUiElementModel {
public:
  DebugPopupModel() { Alias = "DebugPopup"; }

  CheatCategories Categories;
  Event<> BackToCategories;
};

class CheatCategoryItemModel final : public BaseUiElementModel {
public:
  Ref<ICheatCategory> CheatCategory;
  std::function<void(Ref<ICheatCategory>)> SelectCheatCategory;
};

class CheatItemModel final : public BaseUiElementModel {
public:
  Ref<ICheat> Cheat;
};

// Asks a cheat's tester for a text; the caller's OnApply decides what happens, and closes it.
class EnterTextPopupModel final : public BaseUiElementModel {
public:
  std::string Text;
  std::string ButtonText;
  std::function<void(std::string)> OnApply;
};

}  // namespace Tidewell
