/*
 * Fills one text table from the default pack and the packs added later, and answers look-ups from
 * it. A start or a change of language empties the table, applies the default pack, prepares the
 * font and then applies the added packs; adding or removing a pack touches that pack's texts
 * alone. These operations wait for assets midway, so they first take a turn through TakeTurn. The
 * default pack has to be loaded before a language is applied, since both the first texts and the
 * font come from it.
 */
#include "game/services/localization/localization_service.h"

#include "base/async/scope_guard.h"
#include "base/text/format.h"
#include "engine/device/system_language.h"
#include "engine/text/font_asset.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/network/network_service.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/localization/packs/localization_config.h"
#include "game/services/localization/packs/localization_pack_config.h"

namespace Tidewell {

REGISTER_STORED(LocalizationService);

namespace {

struct LanguageIsChangingError final : CancelledError {
  const char* what() const noexcept override { return "Language is changing. Operation canceled!"; }
};

Language LanguageOfSocialLocale(const std::string& locale) {
  const auto language = LanguageExtensions::FromSocialLocale(locale);
  if (!language) Log::Info("Not implemented localization for " + locale);
  Log::Info("Received FB localization: " + locale);
  return language.value_or(Language::EN);
}

// These have too many characters to prepare ahead.
bool FillsFontOnDemand(Language language) {
  return language == Language::KO || language == Language::JA || language == Language::ZH;
}

}  // namespace

Task<> LocalizationService::OnRun() {
  _config = co_await Load<LocalizationPackConfig>(_defaultLocalizationPack, Global::GLOBAL_RELEASE_TRIGGER);
  _config->Validate();
  // The player's locale is in the profile's state, so that service has to run before the start
  // language can be known.
  const auto profile = co_await Session::Service::RunAndGet<IProfileService>();
  co_await ApplyLanguage(StartLanguage(profile->GetModel<IStateModel>()->Locale()));
}

void LocalizationService::OnRelease() {
  _texts = {};
  _globalLocalizationTags = {};
  _downloadedConfigs.clear();
  _config = nullptr;
  _languageIsChanging = false;
}

// A locale of " ko " is trimmed and raised to KO; one that names no language gives EN, and only a
// blank one leads to the system language.
Language LocalizationService::StartLanguage(const std::string& locale) const {
  if (IsBlank(locale)) return GetSystemLanguage();
  return ParseEnum<Language>(ToUpper(Trim(locale))).value_or(Language::EN);
}

// A social locale that is not known ends as EN. The device's language counts only without a
// network service or without the variable.
Language LocalizationService::GetDefaultUserLocale() {
  const auto network = Session::Service::TryGet<INetworkService>();
  const auto locale = network ? network->TryGetVariable("fb_locale") : std::nullopt;
  return locale ? LanguageOfSocialLocale(*locale) : LanguageExtensions::Convert(SystemLanguage::Current());
}

// Reads the default pack, so it may be called only after OnRun has loaded it and before OnRelease
// drops it.
std::vector<Language> LocalizationService::GetLanguages() const {
  std::vector<Language> languages;
  for (const auto& entry : _config->Localizations()) languages.push_back(entry.GetLanguage());
  return languages;
}

std::string LocalizationService::GetLocalized(const std::string& localizationKey,
                                              const LocalizationTags& localizationTags) const {
  // While a text's braces are expanded, a text whose key is the name comes first, then the call's
  // tag, then the global one.
  return _texts.Get(localizationKey, localizationTags, _globalLocalizationTags);
}

Task<> LocalizationService::SetLanguage(Language language) {
  // A second change during the first is refused, not queued; the guard lowers the flag even when
  // loading throws.
  if (_languageIsChanging) throw LanguageIsChangingError();
  _languageIsChanging = true;
  const ScopeGuard done([&] { _languageIsChanging = false; });

  co_await ApplyLanguage(language);
  _languageChanged.Invoke();
}

Task<> LocalizationService::AddLocales(Ref<LocalizationPackConfig> pack) {
  const TaskSource<> turn = co_await TakeTurn();
  const ScopeGuard done([&] { turn.Complete(); });
  // Checked within the turn, as a call ahead in the queue may have added the same pack. A pack is
  // thus listed once however often it is added, and one removal takes it out.
  if (FindAddedPack(pack->Uid()) || (_config && _config->Uid() == pack->Uid())) co_return;

  _downloadedConfigs.push_back(pack);
  co_await ApplyPack(pack, &TextTable::Add);
}

Task<> LocalizationService::AddLocales(AssetReference packReference) {
  if (AssetReferenceIsValid(packReference)) co_await AddLocales(co_await Load<LocalizationPackConfig>(packReference));
}

Task<> LocalizationService::RemoveLocales(Ref<LocalizationPackConfig> pack) { co_await RemoveLocales(pack->Uid()); }

Task<> LocalizationService::RemoveLocales(AssetReference packReference) {
  if (AssetReferenceIsValid(packReference))
    co_await RemoveLocales(co_await Load<LocalizationPackConfig>(packReference));
}

Task<> LocalizationService::RemoveLocales(std::string packUid) {
  const TaskSource<> turn = co_await TakeTurn();
  const ScopeGuard done([&] { turn.Complete(); });
  const Ref<LocalizationPackConfig> pack = FindAddedPack(packUid);
  if (!pack) co_return;

  // The turn keeps SetLanguage from switching the language meanwhile, so the references read here
  // are those of the language in the table.
  co_await ApplyPack(pack, &TextTable::Remove);
  std::erase(_downloadedConfigs, pack);
}

void LocalizationService::AddContextTag(const std::string& contextKey, LocalizationTag tag) {
  _globalLocalizationTags.Set(contextKey, std::move(tag));
}

std::vector<AssetUid> LocalizationService::GetAssets() const {
  if (!_defaultLocalizationPack.IsSet()) return {};
  return {_defaultLocalizationPack};
}

Task<> LocalizationService::ApplyLanguage(Language language) {
  const TaskSource<> turn = co_await TakeTurn();
  const ScopeGuard done([&] { turn.Complete(); });

  _currentLanguage = language;
  Log::Info(Format("Start language change '{0}", EnumName(language)));
  _texts = {};
  // The default pack goes first because the table keeps a key's first text, among those with tags
  // and among those without.
  co_await ApplyPack(_config, &TextTable::Add);
  co_await PrepareFont();
  // Loops over a copy, because OnRelease takes no turn and can clear the list while a pack is
  // loading.
  for (const auto& pack : std::vector(_downloadedConfigs)) co_await ApplyPack(pack, &TextTable::Add);
  Log::Info(Format("Language changed '{0}", EnumName(language)));
}

// Takes no turn itself: its callers hold one, and waiting for another here would never end. A
// config that does not load is skipped.
Task<> LocalizationService::ApplyPack(Ref<LocalizationPackConfig> pack, TextRule rule) {
  Log::Info("Load localization config");
  for (const AssetReference& reference : pack->ReferencesFor(_currentLanguage))
    if (const auto config = co_await TryLoad<LocalizationConfig>(reference))
      for (const auto& [key, text] : config->Localization()) (_texts.*rule)(key, text);
}

Task<> LocalizationService::PrepareFont() {
  Log::Info("Prepare font asset");
  const auto font = co_await Load<FontAsset>(_config->Font());
  font->ClearGlyphs();
  if (FillsFontOnDemand(_currentLanguage)) co_return;

  const std::u32string missing = font->AddCharacters(_texts.UniqueSymbols());
  if (!missing.empty()) Log::Error("Error when try add symbols: " + EncodeUtf8(missing));
}

Ref<LocalizationPackConfig> LocalizationService::FindAddedPack(const std::string& uid) const {
  for (const auto& pack : _downloadedConfigs)
    if (pack->Uid() == uid) return pack;
  return nullptr;
}

Task<TaskSource<>> LocalizationService::TakeTurn() {
  const TaskSource<> turn;
  // The own task becomes the last one before the wait begins, so callers queue in order: with A at
  // work, B waits for A and C for B. A holder that never completed its source would block all who
  // follow, hence the guards in the callers.
  co_await std::exchange(_lastTurn, turn.GetTask());
  co_return turn;
}

}  // namespace Tidewell
