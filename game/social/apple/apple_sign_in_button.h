#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/stored/asset_reference.h"
#include "game/core/configs/base_config.h"
#include "game/services/localization/language.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class Image;
class Sprite;

// The ready-made pictures of the button, by language.
struct LocalizationForSignIn {
  LocalizationForSignIn() = default;
  LocalizationForSignIn(Language language, Ref<Sprite> sprite) : _language(language), _references{std::move(sprite)} {}

  void AddReference(Ref<Sprite> sprite) { _references.push_back(std::move(sprite)); }
  Language GetLanguage() const { return _language; }
  const std::vector<Ref<Sprite>>& Texture() const { return _references; }

  Language _language = Language::EN;
  std::vector<Ref<Sprite>> _references;

  STORED_RECORD(_language, _references);
};

class LocalizationAppleSignIn final : public BaseConfig {
public:
  // By the language's name ("EN"): the first entry of each language, with its first picture. Made at the first use;
  // an entry without a picture is an Error, and the languages before it stay.
  const std::map<std::string, Ref<Sprite>>& Localization() const;

  std::vector<LocalizationForSignIn> _localizations;

private:
  mutable std::optional<std::map<std::string, Ref<Sprite>>> _localizationDictionary;

  STORED(LocalizationAppleSignIn, BaseConfig, _localizations);
};

struct AppleSignInButtonModel final : BaseUiElementModel {
  static Ref<AppleSignInButtonModel> Create(const Ref<IUiElementModel>& settingsPopup);

  Weak<IUiElementModel> ModelProvider;
};

// Sign in with Apple in the settings: only where the platform has it and no player is bound yet.
class AppleSignInButton final : public BaseUiElement<AppleSignInButtonModel> {
public:
  Task<> SetLanguage(std::string languageName);

private:
  Task<> OnCreateElement() override;
  Task<> LoadConfig();
  void OnClick() const;

  AssetReference _signInLocalization;
  Ref<Image> _buttonImage;
  Ref<Button> _button;
  Ref<LocalizationAppleSignIn> _localizationConfig;

  STORED(AppleSignInButton, BaseUiElement, _signInLocalization, _buttonImage, _button);
};

}  // namespace Tidewell
