/*
 * Plays whole games against the local server and checks which language the localization service
 * picks, which texts it then shows, and how counts and durations are written in it. A language can
 * come from the profile state, the stored preference, the social network or the device, and the
 * first tests set these against each other. Most later tests start in English, switch with
 * SetLanguageCommand, await it, and then read texts through LocalizationUtility. Content and
 * device settings are put in place before the game starts, because startup reads them.
 */
#include "app/local_server_transport.h"
#include "engine/device/system_language.h"
#include "engine/storage/preferences.h"
#include "game/core/session/session.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/localization/language_commands.h"
#include "game/services/localization/localization_keys_trait.h"
#include "game/services/localization/localization_utility.h"
#include "game/services/localization/packs/localization_pack_config.h"
#include "server/local_server.h"
#include "tests/support/game_test.h"

namespace Tidewell {

// The accessors look the service and the state up on each call, so no test holds a reference
// across RestartGame or ReloadGame.
class LocalizationServiceTest : public GameTest {
protected:
  static Ref<ILocalizationService> Service() { return Session::Service::Get<ILocalizationService>(); }
  static Ref<IStateModel> State() { return ProfileServiceUtility::GetModel<IStateModel>(); }
  static std::string Text(const std::string& key) { return LocalizationUtility::Localize(key); }

  void StartWithReefPack() {
    // Each text lists its English form first and its German form second. The pack also gives its
    // own button.cancel, a key the game already has, so that the tests can see which of the two
    // texts is shown.
    SetContent("test/reef.texts", R"({ "$pack": "Localization/Reef", "reef.name": ["Reef", "Riff"],
                                       "button.cancel": ["Swim away", "Wegschwimmen"] })");
    StartGame();
  }

  const AssetReference Reef = AssetReference::FromAddress("Localization/Reef");
};

TEST_F(LocalizationServiceTest, AChosenLanguageIsShownAndKeptAfterARestart) {
  StartGame();
  EXPECT_EQ(Service()->GetLanguages(), EnumValues<Language>());
  EXPECT_EQ(Text("button.cancel"), "Cancel");

  // SetLanguageCommand gives a task. The new texts are sure to be in place when it has finished,
  // so it is awaited before any text is read.
  Await(SetLanguageCommand{Language::DE}.Execute());
  EXPECT_EQ(Text("button.cancel"), "Abbrechen");
  // The ten seconds of play come before the restart, so the language read afterwards is the one
  // that had been kept by then.
  RunFor(10s);
  RestartGame();
  EXPECT_EQ(Text("button.cancel"), "Abbrechen");

  // The language does change to Japanese, as the last check shows, but this key still reads
  // "Cancel": where a language gives no text of its own, the English one is shown.
  Await(SetLanguageCommand{Language::JA}.Execute());
  EXPECT_EQ(Text("button.cancel"), "Cancel");
  EXPECT_TRUE(LanguageExtensions::IsJapanLocalization());
}

TEST_F(LocalizationServiceTest, TheDevicesLanguageHoldsOnlyWhileTheStateHasNone) {
  SystemLanguage::SetCurrent("es");
  StartGame();
  EXPECT_EQ(Service()->GetCurrentLanguage(), Language::ES);

  // With the device on Spanish, a locale in the state decides alone. "de" is read in lower case
  // and gives German, while "German" is no known code and gives English, not the device's Spanish.
  for (const auto& [locale, language] : {std::pair{"de", Language::DE}, {"German", Language::EN}}) {
    State()->SetLocale(locale);
    RunFor(10s);
    ReloadGame();
    EXPECT_EQ(Service()->GetCurrentLanguage(), language) << locale;
  }
}

TEST_F(LocalizationServiceTest, BeforeTheServiceRunsTheLastChoiceGoesBeforeTheDevice) {
  SystemLanguage::SetCurrent("es");
  // No game is started here, so the command has just the preference and the device to go by. The
  // preference is matched by case: "DE" gives German, but "de" is passed over for the device's
  // Spanish. The state's locale, in contrast, is read in lower case too.
  for (const auto& [stored, language] : {std::pair{"", Language::ES}, {"de", Language::ES}, {"DE", Language::DE}}) {
    Preferences::SetString("LAST_SELECTED_LANGUAGE", stored);
    EXPECT_EQ(GetLanguageCommand{}.Execute().Result(), language) << stored;
  }
}

TEST_F(LocalizationServiceTest, AnAddedPackFollowsTheLanguageUntilItIsRemoved) {
  StartWithReefPack();
  Await(Service()->AddLocales(Reef));
  // Adding the same pack twice counts as once: the single RemoveLocales further down is enough to
  // make reef.name unknown again.
  Await(Service()->AddLocales(Reef));
  EXPECT_EQ(Text("reef.name"), "Reef");

  Await(Service()->SetLanguage(Language::DE));
  EXPECT_EQ(Text("reef.name"), "Riff");
  // The Reef pack's "Wegschwimmen" for this key does not replace the game's own text after the
  // switch.
  EXPECT_EQ(Text("button.cancel"), "Abbrechen");

  Await(Service()->RemoveLocales(Reef));
  // Asking to remove the default pack is accepted but changes nothing, so button.cancel still
  // reads "Abbrechen". The key reef.name, whose pack is gone, is shown as the key itself.
  Await(Service()->RemoveLocales(AssetReference::FromAddress("Localization/Default")));
  EXPECT_EQ(Text("reef.name"), "reef.name");
  EXPECT_EQ(Text("button.cancel"), "Abbrechen");
}

TEST_F(LocalizationServiceTest, WhileAChangeWaitsForADownloadPacksWaitAndASecondLanguageIsRefused) {
  // The Far pack lists German alone, and its texts lie in a separate catalog. It can therefore be
  // added in English without fetching Far_DE, and the switch to German is what has to wait for
  // that download.
  SetContent("test/Far.json", R"({ "$type": "LocalizationPackConfig",
                                   "_localizations": [{ "_language": "DE", "_references": ["Far_DE"] }] })");
  SetContent("test/catalog.far/Far_DE.json", R"({ "$type": "LocalizationConfig", "_serializableLocalizationData": [
    { "_localizationKeyId": "far.name", "_value": "Fern" }] })");
  StartWithReefPack();
  const std::string url = "https://tidewell.local/static/local/desktop/catalog_far_1";
  Await(Session::Service::Get<IResourcesService>()->LoadCatalog(url + ".json", url + ".hash", ErrorHandlingLevel::Low));
  Await(Service()->AddLocales(AssetReference::FromAddress("Far")));
  int changes = 0;
  // Counting starts after the packs are added and before the switch, so the count covers the one
  // change under test.
  const Subscription counting = Service()->LanguageChangedEvent().Subscribe([&] { ++changes; });

  // The first change is left unawaited on purpose: the next steps must happen while its download
  // is still under way.
  const Task<> first = SetLanguageCommand{Language::DE}.Execute();
  const Task<> adding = Service()->AddLocales(Reef);
  EXPECT_FALSE(adding.IsDone());
  // The refusal comes at once, as Result() is read without running the game in between. The
  // refused French must leave no trace: one change is counted below, and the state holds "DE".
  EXPECT_THROW(SetLanguageCommand{Language::FR}.Execute().Result(), CancelledError);

  Await(first);
  Await(adding);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(State()->Locale(), "DE");
  // "Fern" shows that the switch fetched the far texts, and "Riff" that the pack which had to wait
  // was added in the new language, not in the one current when it was asked for.
  EXPECT_EQ(Text("far.name") + Text("reef.name"), "FernRiff");
}

TEST_F(LocalizationServiceTest, TheSocialNetworksLocaleGoesBeforeTheDevice) {
  SystemLanguage::SetCurrent("es");
  BeginGame();
  // The locale is set between BeginGame and RunUntilLaunched, while the server exists but the
  // launch has not yet finished. It wins over the device's Spanish.
  Game().Server().Server().EnvironmentOverrides().Set("fb_locale", "de-DE");
  RunUntilLaunched();
  EXPECT_EQ(Service()->GetCurrentLanguage(), Language::DE);
  // A social locale for a language the game does not offer gives no value instead of a default,
  // which leaves the choice to the next source.
  EXPECT_FALSE(LanguageExtensions::FromSocialLocale("ru-RU"));
}

// Long counts are shown in thousands, and the digits of every count are grouped as the language groups them.
TEST_F(LocalizationServiceTest, CountsAreGroupedByTheLanguageAndLongOnesShownInThousands) {
  StartGame();
  // Shortening goes by size without the sign and starts at 100,000: 99,999 keeps its digits and
  // 100,000 becomes "100K". The rest is cut off, not rounded: 1,234,567,890 gives "1,234,567K",
  // where rounding would give 568, and -123,456 gives "-123K".
  for (const auto& [count, text] : {std::pair{0, "0"},
                                    {999, "999"},
                                    {-999, "-999"},
                                    {1'234, "1,234"},
                                    {99'999, "99,999"},
                                    {100'000, "100K"},
                                    {-123'456, "-123K"},
                                    {1'234'567'890, "1,234,567K"}})
    EXPECT_EQ(LocalizationUtility::ToLocalizedString(count), text) << count;
  // ToGroupedString never shortens, so a count well over the limit keeps all its digits.
  EXPECT_EQ(LocalizationUtility::ToGroupedString(-1'234'567), "-1,234,567");

  Await(SetLanguageCommand{Language::DE}.Execute());
  for (const auto& [count, text] :
       {std::pair{1'234, "1.234"}, {-12'345, "-12.345"}, {100, "100"}, {250'000, "250 Tsd."}})
    EXPECT_EQ(LocalizationUtility::ToLocalizedString(count), text) << count;
  EXPECT_EQ(LocalizationUtility::ToGroupedString(1'000'000), "1.000.000");
  // Both sides of a fraction are grouped by the language, and neither is shortened.
  EXPECT_EQ(LocalizationUtility::ToGroupedFraction(20'000, 600), "20.000/600");
}

// Every unit of a duration is written in the player's language, none left in another's.
TEST_F(LocalizationServiceTest, DurationsAreWrittenWithTheLanguagesUnits) {
  StartGame();
  const TimeSpan span = Days(1) + 23h + 5min + 7s;
  EXPECT_EQ(LocalizationUtility::Durations().ToLocalizedTimeString(span, 4), "1d 23h 5m 7s");
  Await(SetLanguageCommand{Language::DE}.Execute());
  // German writes a space between the count and its unit, a no-break one that keeps them on one line.
  const auto read = [](std::string text) {
    // A no-break space takes two bytes in UTF-8, so two bytes are replaced by one. Each pass
    // searches again from the start until none is left.
    for (size_t at; (at = text.find("\u00a0")) != std::string::npos;) text.replace(at, 2, " ");
    return text;
  };
  EXPECT_EQ(read(LocalizationUtility::Durations().ToLocalizedTimeString(span, 4)), "1 Tg. 23 Std. 5 Min. 7 Sek.");
  // The second argument limits how many units are written. With 2, the 7 seconds are dropped and
  // the minutes are not rounded up.
  EXPECT_EQ(read(LocalizationUtility::Durations().ToLocalizedTimeString(4h + 54min + 7s, 2)), "4 Std. 54 Min.");
  EXPECT_EQ(read(LocalizationUtility::Durations().ToTimeStringLocalized(Days(1) + 19h + 5min)), "1 Tg. 19 Std.");
  EXPECT_EQ(LocalizationUtility::Durations().ToLocalizedTimeStringShort(5h), "5 Std.");
  // The short form keeps the largest unit, so 6 days and 3 hours become 6 days. Inside this
  // sentence German needs "Tagen", while a single day on its own is "1 Tag".
  EXPECT_EQ(
      LocalizationUtility::Localize(
          "clans.chat.age", {{"time", LocalizationUtility::Durations().ToLocalizedTimeStringShort(Days(6) + 3h)}}),
      "vor 6 Tagen");
  EXPECT_EQ(LocalizationUtility::Durations().ToLocalizedTimeStringShort(Days(1) + 3h), "1 Tag");
  Await(SetLanguageCommand{Language::EN}.Execute());
  EXPECT_EQ(LocalizationUtility::Durations().ToLocalizedTimeStringShort(Days(1) + 3h), "1 d");
}

// A text with a form for one takes it for a count of one, in every language; one without keeps its key.
TEST_F(LocalizationServiceTest, ACountOfOneTakesTheTextsFormForOneWhereItHasOne) {
  // "gifts" has a second text under the same key with ".one" added, and "coins" has none. Both
  // cases are needed, as CountedKey must look whether the form exists.
  SetContent("test/counted.texts",
             R"({ "$pack": "Localization/Counted", "gifts": ["Collect {num} gifts", "Hole {num} Geschenke ab"],
                                         "gifts.one": ["Collect a gift", "Hole ein Geschenk ab"],
                                         "coins": ["Earn {num} coins", "Verdiene {num} Münzen"] })");
  StartGame();
  Await(Service()->AddLocales(AssetReference::FromAddress("Localization/Counted")));
  // CountedKey gives a key, not a text, so its result still goes through Localize. Zero counts as
  // many: it keeps the plain key, just as 2 does.
  EXPECT_EQ(Text(LocalizationUtility::CountedKey("gifts", 1)), "Collect a gift");
  EXPECT_EQ(LocalizationUtility::CountedKey("gifts", 2), "gifts");
  EXPECT_EQ(LocalizationUtility::CountedKey("gifts", 0), "gifts");
  EXPECT_EQ(LocalizationUtility::CountedKey("coins", 1), "coins");
  Await(SetLanguageCommand{Language::DE}.Execute());
  EXPECT_EQ(Text(LocalizationUtility::CountedKey("gifts", 1)), "Hole ein Geschenk ab");
}

// A town item is named by the key its config gives, where it gives one, else by the key made from its uid.
TEST_F(LocalizationServiceTest, ATownItemsNameKeyIsTheOneItsConfigGives) {
  // One config carries the trait with a name key and the other has no traits, so the second must
  // fall back to "town_item." + uid + ".name".
  SetContent("test/LocationItems/test_plot.json", R"({"$type": "LocationItemConfig",
      "_traits": [{"$type": "LocalizationKeysTrait", "_nameKey": "town_item.field.name"}]})");
  SetContent("test/LocationItems/test_shed.json", R"({"$type": "LocationItemConfig"})");
  StartGame();
  const auto named = Await(LoadLocationItemConfigCommand<LocationItemConfig>("test_plot").Execute());
  const auto plain = Await(LoadLocationItemConfigCommand<LocationItemConfig>("test_shed").Execute());
  EXPECT_EQ(TownItemNameKey(named, "test_plot"), "town_item.field.name");
  EXPECT_EQ(TownItemNameKey(plain, "test_shed"), "town_item.test_shed.name");
  // A null config is allowed and is treated like one without the trait.
  EXPECT_EQ(TownItemNameKey(nullptr, "test_shed"), "town_item.test_shed.name");
}

}  // namespace Tidewell
