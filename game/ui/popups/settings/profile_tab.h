#pragma once

#include <functional>
#include <string>

#include "base/async/task.h"
#include "game/economy/levels/level_config.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class ILevelProvider;
class Sprite;
struct SettingsPopupModel;

// The player as the game knows them: name, level and experience, this level's gifts and what the next one brings.
// Its sources are functions, so that each showing of the tab reads fresh values.
struct ProfileTabModel final : BaseUiElementModel {
  static Ref<ProfileTabModel> Create(const Ref<SettingsPopupModel>& settingsPopup);

  Ref<ILevelProvider> LevelProvider;
  std::function<LevelUnlocks()> GetLevelUpUnlockedItemsInfo;
  std::function<Task<std::string>()> GetNickname;
  // The picture of the social account the player is signed in with; null without one.
  std::function<Task<Ref<Sprite>>()> GeAvatar;
  // The name of the player's clan; empty without one.
  std::function<std::string()> GetClanName;
  // Takes the name shown now. The settings close meanwhile, and come back on this tab if no name is chosen.
  std::function<void(std::string)> EditNickname;
};

}  // namespace Tidewell
