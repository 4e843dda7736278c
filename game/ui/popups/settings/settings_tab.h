#pragma once

#include "base/async/task.h"
#include "game/services/localization/language.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

struct PlayServicesConnectButtonModel;

// Sound, language, the player's id and the ways to learn more.
struct SettingsTabModel final : BaseUiElementModel {
  static Ref<SettingsTabModel> Create(const Ref<IUiElementModel>& settingsPopup);

  std::function<std::string()> GetUserId;
  std::string BuildVersion;
  std::function<Language()> CurrentLanguage;
  Event<> OnUpdate;  // After a change of language.

  // Each takes whether the sound is to be on.
  std::function<void(bool)> MuteMusic;
  std::function<void(bool)> MuteSfx;

  Ref<Tidewell::PlayServicesConnectButtonModel> PlayServicesConnectButtonModel;
  Action ChooseLanguage;
  Action AboutGame;

private:
  void ShowLanguages();
  Task<> ChangeLanguage(Language language, Action onComplete);
};

}  // namespace Tidewell
