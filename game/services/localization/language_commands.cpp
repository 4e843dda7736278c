/*
 * Finds, applies and stores the game's language. A running localisation service decides it; before
 * that, the player's state, the last selection in the preferences and the system language are
 * tried in that order. Both stored forms are member names such as "DE", read back with ParseEnum.
 */
#include "game/services/localization/language_commands.h"

#include "engine/device/system_language.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/localization/localization_utility.h"

namespace Tidewell {

namespace {

std::optional<Language> LanguageOfProfile() {
  const auto profile = Session::Service::TryGet<IProfileService>();
  if (!profile || !profile->IsRunning()) return std::nullopt;
  return ParseEnum<Language>(profile->GetModel<IStateModel>()->Locale());
}

std::optional<Language> LastSelectedLanguage() {
  return ParseEnum<Language>(Preferences::GetString(Global::Preferences::LAST_SELECTED_LANGUAGE));
}

}  // namespace

Task<Language> GetLanguageCommand::Execute(this GetLanguageCommand) {
  const auto localization = Session::Service::TryGet<ILocalizationService>();
  if (localization && localization->IsRunning()) co_return localization->GetCurrentLanguage();
  // or_else reads the preferences only when the profile gives nothing, whereas the argument of
  // value_or is evaluated whenever this statement runs, even if its result is not used.
  co_return LanguageOfProfile()
      .or_else(LastSelectedLanguage)
      .value_or(LanguageExtensions::Convert(SystemLanguage::Current()));
}

Task<std::string> GetLocalizedCommand::Execute(this GetLocalizedCommand self) {
  co_return LocalizationUtility::Localize(self.LocalizationKey);
}

Task<> SetLanguageCommand::Execute(this SetLanguageCommand self) {
  // Awaited before the state is touched, so a change that throws leaves the stored locale as it
  // was.
  co_await Session::Service::Get<ILocalizationService>()->SetLanguage(self.NewLanguage);
  const std::string locale = EnumName(self.NewLanguage);
  co_await UpdateModelCommand<IStateModel>([locale](auto state) { state->SetLocale(locale); }).Execute();
}

}  // namespace Tidewell
