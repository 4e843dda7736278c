/*
 * Declares the data of the options window, one model for each tab beside the tab to start on, and
 * a command that carries a tab of its own. Both default to the settings tab, so a caller that
 * names none gets that one.
 */
#pragma once

#include "base/async/task.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

struct AchievementTabModel;
struct ProfileTabModel;
struct SettingsTabModel;

enum class OptionTab { SettingsTab, ProfileTab, AchievementTab, DecorationEventTab };

// The game's options window.
struct SettingsPopupModel final : BaseUiElementModel {
  OptionTab StartTab = OptionTab::SettingsTab;
  Ref<Tidewell::ProfileTabModel> ProfileTabModel;
  Ref<Tidewell::SettingsTabModel> SettingsTabModel;
  Ref<Tidewell::AchievementTabModel> AchievementTabModel;
  Ref<IUiElementModel> DecorationEventTabModel;  // The decoration locations the player has had.
};

struct ShowSettingsPopupCommand {
  Task<> Execute() const;

  OptionTab Tab = OptionTab::SettingsTab;
};

}  // namespace Tidewell
