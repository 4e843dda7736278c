/*
 * Shows a ready-made picture of the Apple button in the player's language and starts the sign-in
 * on a click. On creation the button hides itself unless the sign-in is supported and no farm is
 * cached; otherwise it loads the picture config, picks the sprite through Localization and only
 * then listens for clicks.
 */
#include "game/social/apple/apple_sign_in_button.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/services/content/commands/load_commands.h"
#include "game/services/localization/i_localization_service.h"
#include "game/social/apple/apple_sign_in_command.h"
#include "game/social/apple/apple_sign_in_service.h"
#include "game/ui/framework/commands/hide_element_command.h"

namespace Tidewell {

const std::map<std::string, Ref<Sprite>>& LocalizationAppleSignIn::Localization() const {
  if (_localizationDictionary) return *_localizationDictionary;
  auto& map = _localizationDictionary.emplace();
  for (const LocalizationForSignIn& entry : _localizations) {
    const std::string name(EnumName(entry.GetLanguage()));
    // The duplicate test comes before the picture test, so a second entry for a language is
    // skipped even when it has no picture.
    if (map.contains(name)) continue;
    if (entry.Texture().empty()) throw Error("An Apple sign-in picture of " + name + " has no sprite");
    map.emplace(name, entry.Texture().front());
  }
  return map;
}

REGISTER_STORED(LocalizationAppleSignIn);

Ref<AppleSignInButtonModel> AppleSignInButtonModel::Create(const Ref<IUiElementModel>& settingsPopup) {
  const auto model = New<AppleSignInButtonModel>();
  model->ModelProvider = settingsPopup;
  return model;
}

Task<> AppleSignInButton::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  const auto service = Session::Service::Get<IAppleSignInService>();
  if (!service || !service->IsSupported() || service->IsIdCached()) {
    Owner()->SetActive(false);
    co_return;
  }
  const Ref<AppleSignInButton> self(this);
  co_await LoadConfig();
  const auto texts = Session::Service::Get<ILocalizationService>();
  co_await SetLanguage(std::string(EnumName(texts ? texts->GetCurrentLanguage() : Language::EN)));
  EngineEvents() += _button->OnClick.Subscribe(this, &AppleSignInButton::OnClick);
}

Task<> AppleSignInButton::LoadConfig() {
  // SetLanguage calls this again after OnCreateElement has; a config already loaded is reused, and
  // one that came back null is asked for again.
  if (_localizationConfig) co_return;
  const Ref<AppleSignInButton> self(this);
  _localizationConfig =
      co_await LoadAssetCommand<LocalizationAppleSignIn>(_signInLocalization, ErrorHandlingLevel::Low).Execute();
}

Task<> AppleSignInButton::SetLanguage(std::string languageName) {
  const Ref<AppleSignInButton> self(this);
  co_await LoadConfig();
  if (!_localizationConfig || !_buttonImage) co_return;
  Ref<Sprite> sprite;
  try {
    const auto& pictures = _localizationConfig->Localization();
    if (const auto found = pictures.find(languageName); found != pictures.end()) sprite = found->second;
  } catch (const std::exception& error) {
    Log::Exception(error);
  }
  // A language with no entry, or a config that threw, leaves the sprite null, and the null
  // replaces whatever picture was shown before.
  _buttonImage->SetSprite(sprite);
}

void AppleSignInButton::OnClick() const {
  // Neither task is awaited, so the sign-in starts without waiting for the settings popup to
  // finish hiding.
  HideElementCommand(Model()->ModelProvider.Lock()).Execute().Forget();
  AppleSignInCommand().Execute().Forget();
}

REGISTER_STORED(AppleSignInButton);

}  // namespace Tidewell
