#pragma once

#include "base/async/task_source.h"
#include "game/core/configs/asset_uid.h"
#include "game/core/services/base_service.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/localization/text_table.h"

namespace Tidewell {

// Holds the texts of the default pack, and of the packs that features add, in the current language.
class LocalizationService final : public BaseService, public ILocalizationService, public IAssetsHolder {
public:
  Event<>& LanguageChangedEvent() override { return _languageChanged; }

  Language GetSystemLanguage() const override { return GetDefaultUserLocale(); }
  // The language that a player who has chosen none starts in: the social network's, else the device's. Screens that
  // come before the service, such as the consent, ask it here.
  static Language GetDefaultUserLocale();
  Language GetCurrentLanguage() const override { return _currentLanguage; }
  std::vector<Language> GetLanguages() const override;
  std::string GetLocalized(const std::string& localizationKey,
                           const LocalizationTags& localizationTags = {}) const override;
  Task<> SetLanguage(Language language) override;

  Task<> AddLocales(Ref<LocalizationPackConfig> pack) override;
  Task<> AddLocales(AssetReference packReference) override;
  Task<> RemoveLocales(Ref<LocalizationPackConfig> pack) override;
  Task<> RemoveLocales(AssetReference packReference) override;
  Task<> RemoveLocales(std::string packUid);

  void AddContextTag(const std::string& contextKey, LocalizationTag tag) override;
  void ReleaseContextTag(const std::string& contextKey) override { _globalLocalizationTags.Remove(contextKey); }

  std::vector<AssetUid> GetAssets() const override;

private:
  using TextRule = void (TextTable::*)(const std::string& key, const std::string& text);

  Task<> OnRun() override;
  void OnRelease() override;

  Language StartLanguage(const std::string& locale) const;
  Task<> ApplyLanguage(Language language);
  Task<> ApplyPack(Ref<LocalizationPackConfig> pack, TextRule rule);
  Task<> PrepareFont();
  Ref<LocalizationPackConfig> FindAddedPack(const std::string& uid) const;

  // Changes to the texts wait for assets, so they take turns. A turn lasts until its source is completed.
  Task<TaskSource<>> TakeTurn();

  AssetReference _defaultLocalizationPack;

  Ref<LocalizationPackConfig> _config;
  std::vector<Ref<LocalizationPackConfig>> _downloadedConfigs;
  TextTable _texts;
  LocalizationTags _globalLocalizationTags;
  Language _currentLanguage = Language::EN;
  bool _languageIsChanging = false;
  Task<> _lastTurn = Task<>::Completed();
  Event<> _languageChanged;

  STORED(LocalizationService, BaseService, _defaultLocalizationPack);
};

}  // namespace Tidewell
