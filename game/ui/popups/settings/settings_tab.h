#pragma once

#include "base/async/task.h"
#include "game/services/localization/language.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

struct AppleSignInButtonModel;
struct FacebookConnectButtonModel;
struct PlayServicesConnectButtonModel;

// Sound, language, the player's id and the ways to learn more.
struct SettingsTabModel final : BaseUiElementModel {
  static Ref<SettingsTabModel> Create(const Ref<IUiElementModel>& settingsPopup,
                                      Ref<Tidewell::FacebookConnectButtonModel> facebookConnectButtonModel,
                                      Ref<Tidewell::AppleSignInButtonModel> appleSignInButtonModel);

  std::function<std::string()> GetUserId;
  std::string BuildVersion;
  std::function<Language()> CurrentLanguage;
  Event<> OnUpdate;  // After a change of language.

  // Each takes whether the sound is to be on.
  std::function<void(bool)> MuteMusic;
  std::function<void(bool)> MuteSfx;

  Ref<Tidewell::FacebookConnectButtonModel> FacebookConnectButtonModel;
  Ref<Tidewell::PlayServicesConnectButtonModel> PlayServicesConnectButtonModel;
  Ref<Tidewell::AppleSignInButtonModel> AppleSignInButtonModel;
  Action ChooseLanguage;
  Action AboutGame;

private:
  void ShowLanguages();
  Task<> ChangeLanguage(Language language, Action onComplete);
};

}  // namespace Tidewell
