#include <gtest/gtest.h>

#include "engine/mobile/apple_sign_in.h"
#include "engine/storage/preferences.h"
#include "game/cheats/features/ab_test_cheat_commands.h"
#include "game/cheats/features/account_cheat_commands.h"
#include "game/cheats/features/content_cheat_texts.h"
#include "game/cheats/features/offer_cheat_rules.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/core/global/global_constants.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/network/identity/user_id_commands.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"
#include "game/services/cheats/cheats.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/commands/content_catalog_utility.h"
#include "game/social/apple/apple_sign_in_service.h"
#include "game/social/people/done_player.h"
#include "server/local_server.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

TEST(OfferCheatRulesTest, AFieldHoldsAnUnsignedThirtyTwoBitNumberAndNothingElse) {
  const struct {
    const char* Text;
    std::optional<uint32_t> Value;
  } cases[] = {{"0", 0u},
               {"100", 100u},
               {" 7 ", 7u},
               {"+5", 5u},
               {"4294967295", 4294967295u},
               {"4294967296", std::nullopt},
               {"-5", std::nullopt},
               {"", std::nullopt},
               {"5x", std::nullopt},
               {"1.5", std::nullopt}};
  for (const auto& [text, value] : cases) EXPECT_EQ(OfferCheatRules::ParseFieldValue(text), value) << text;
}

TEST(OfferCheatRulesTest, DaysAreWholeAndADayCountSetsMidnightThatManyDaysBack) {
  // 2026-12-30 15:45:10 UTC.
  const DateTime now = DateTime::FromUnixSeconds(1798645510);
  const uint32_t midnight = 1798588800;
  EXPECT_EQ(OfferCheatRules::DaysSinceLastPurchase(now, 0), 20817);  // Never bought: days since 1970.
  EXPECT_EQ(OfferCheatRules::DaysSinceLastPurchase(now, midnight), 0);
  EXPECT_EQ(OfferCheatRules::DaysSinceLastPurchase(now, 1798645510 - 86399), 0);
  EXPECT_EQ(OfferCheatRules::DaysSinceLastPurchase(now, 1798645510 - 86400), 1);
  EXPECT_EQ(OfferCheatRules::DaysSinceLastPurchase(now, midnight - 3 * 86400), 3);

  EXPECT_EQ(OfferCheatRules::LastPurchaseDateFor(now, 0), midnight);  // Today's midnight, not now.
  EXPECT_EQ(OfferCheatRules::LastPurchaseDateFor(now, 3), midnight - 3 * 86400);
  EXPECT_EQ(OfferCheatRules::LastPurchaseDateFor(now, 20817), 0u);
  EXPECT_EQ(OfferCheatRules::LastPurchaseDateFor(now, 4294967295u), 0u);  // Before the epoch reads as never.
  // What the panel shows is what it writes back.
  EXPECT_EQ(OfferCheatRules::DaysSinceLastPurchase(now, OfferCheatRules::LastPurchaseDateFor(now, 60)), 60);
}

TEST(ContentCheatTextsTest, AResultIsMarkedBeforeTheCataloguesMessage) {
  EXPECT_EQ(ContentCheatTexts::ParseResult(true, "[Key: 'a'] 'a'<X> loaded success."),
            "[SUCCESS] [Key: 'a'] 'a'<X> loaded success.");
  EXPECT_EQ(ContentCheatTexts::ParseResult(false, "[Key: ''] Is empty"), "[FAILED] [Key: ''] Is empty");
}

class CommerceCheatsTest : public ProfileTest {
protected:
  // Until the reload that a cheat started without waiting has brought a new session up.
  void RunUntilReloaded() {
    const auto before = Session::Service::TryGet<IProfileService>();
    RunUntil([&] {
      const auto profile = Session::Service::TryGet<IProfileService>();
      return profile && profile != before;
    });
    bool launched = false;
    const auto heard = Message::Other::ApplicationLaunched::Subscribe([&](const auto&) { launched = true; });
    RunUntil([&] { return launched; });
    PassTheGreeting();
  }
};

// Dropping every offer leaves an empty table that the next answer is written into; the spending the panel sets decides
// whether the paying players' cascade offer comes.
TEST_F(CommerceCheatsTest, OffersClearedAndAskedForAgainAreSavedAgainAndFollowTheSpending) {
  SellsOffers = true;
  StartGame();
  SetCount("level", 2);
  const auto offers = Session::Provider::Get<IOffersProvider>();
  const auto saved = [&] {
    std::vector<std::string> uids;
    const Json started = SavedState()["offers"]["started"];
    if (started.IsObject())
      for (const auto& member : started.Members()) uids.push_back(member.Key);
    return uids;
  };
  Await(offers->UpdateOffers());
  EXPECT_EQ(saved(), std::vector<std::string>{"starter_pack_2"});

  Await(offers->ForceClear());
  EXPECT_TRUE(offers->Offers().empty());
  EXPECT_TRUE(saved().empty());
  Await(UpdateModelCommand<IStateModel>([](const Ref<IStateModel>& state) {
          state->SetAcquisitionTotalCost(100);
          state->SetLastPurchaseDate(OfferCheatRules::LastPurchaseDateFor(ITimeService::Now(), 1));
        }).Execute());
  Await(offers->UpdateOffers());
  EXPECT_TRUE(offers->Offers().contains("cascade_patron_2"));
  EXPECT_TRUE(SavedState()["offers"]["started"].Find("cascade_patron_2"));
}

TEST_F(CommerceCheatsTest, TheAssetTestSaysWhatCameOfEachKindOfKey) {
  StartGame();
  const auto line = [&](ContentCatalogUtility::Outcome outcome) {
    return ContentCheatTexts::ParseResult(outcome.Success, outcome.Message);
  };
  EXPECT_EQ(line(Await(ContentCatalogUtility::TryLoadAsset(std::string("")))), "[FAILED] [Key: ''] Is empty");
  EXPECT_EQ(line(Await(ContentCatalogUtility::TryLoadAsset(std::string("  ")))), "[FAILED] [Key: '  '] Is empty");
  EXPECT_EQ(line(Await(ContentCatalogUtility::TryLoadAsset(std::string("Nowhere/at_all")))),
            "[FAILED] [Key: 'Nowhere/at_all'] Validation is failed!");
  EXPECT_EQ(line(Await(ContentCatalogUtility::TryLoadAsset(AssetReference("")))), "[FAILED] [Key: ''] Is not valid!");
  const std::string loaded = line(Await(ContentCatalogUtility::TryLoadAsset(std::string("Consumables/coin"))));
  EXPECT_TRUE(loaded.starts_with("[SUCCESS] [Key: 'Consumables/coin'] '")) << loaded;
  EXPECT_TRUE(loaded.ends_with("> loaded success.")) << loaded;
}

// Forced cohorts written by Apply are in effect after the reload; applying an empty map leaves the assigned ones.
TEST_F(CommerceCheatsTest, ApplyWritesTheForcedCohortsAndReloadsWithThem) {
  StartGame();
  ASSERT_FALSE(Model<IAbTestingModel>()->AbTests()->contains("cheat_test"));

  Await(UpdateAbTestsCheatCommand::ApplyAbTests({{"cheat_test", 3}}));
  RunUntilReloaded();
  EXPECT_EQ(Model<IAbTestingModel>()->AbTests()->at("cheat_test"), 3);
  EXPECT_EQ(SavedState()["debugAbTests"], Json::Object({{"cheat_test", 3}}));

  Await(UpdateAbTestsCheatCommand::ApplyAbTests({}));
  RunUntilReloaded();
  EXPECT_TRUE(Model<IAbTestingModel>()->DebugAbTests()->empty());
  EXPECT_EQ(SavedState()["debugAbTests"], Json::Object());
  // A forced cohort is never taken for one the feed assigned: once removed, it is gone.
  EXPECT_FALSE(Model<IAbTestingModel>()->AbTests()->contains("cheat_test"));
  EXPECT_FALSE(SavedState()["abTests"].Find("cheat_test"));
}

// The cohorts are parked on the device, the farm starts over, and the fresh state takes them back.
TEST_F(CommerceCheatsTest, ApplyWithClearStartsANewFarmWithTheForcedCohorts) {
  StartGame();
  const std::string id = Model<IStateModel>()->CurrentId();
  StopGame();
  BeginGame();
  Server().Server().SetTesters(id);
  RunUntilLaunched();
  SetCount("coin", 777);
  UpdateAbTestsCheatCommand::ApplyClearAbTests({{"parked_test", 2}}).Forget();
  EXPECT_EQ(Json::Parse(Preferences::GetString("debugAbTests")), Json::Object({{"parked_test", 2}}));
  RunUntilReloaded();
  EXPECT_EQ(Model<IAbTestingModel>()->AbTests()->at("parked_test"), 2);
  EXPECT_EQ(SavedState()["debugAbTests"], Json::Object({{"parked_test", 2}}));
  EXPECT_FALSE(Preferences::HasKey("debugAbTests"));
  EXPECT_NE(Count("coin"), 777);
}

// Playing the device's own farm, a logout deletes nothing, takes the backup id once and reloads; a second finds no
// backup and only reloads.
TEST_F(CommerceCheatsTest, ALogoutRestoresTheBackupIdOnceAndReloads) {
  StartGame();
  const std::string own = Await(ReadStoredUserIdCommand().Execute()).UserId;
  for (const std::string& backup : {own, std::string()}) {
    if (!backup.empty()) Preferences::SetString(Global::Preferences::USER_ID_BACKUP, backup);
    Await(LogoutFacebookCheatCommand().Execute());
    RunUntilReloaded();
    EXPECT_FALSE(Preferences::HasKey(Global::Preferences::USER_ID_BACKUP));
    EXPECT_EQ(Await(ReadStoredUserIdCommand().Execute()).UserId, own);
  }

  Preferences::SetString(Global::Preferences::USER_ID_BACKUP, "backup_player");
  Await(LogoutFacebookCheatCommand().Execute());
  RunUntilReloaded();
  EXPECT_EQ(Await(ReadStoredUserIdCommand().Execute()).UserId, "backup_player");
  EXPECT_EQ(Model<IStateModel>()->CurrentId(), "backup_player");
}

// The entries as the debug menu lists them: the label of the switch for ads follows the flag, and Sign in with Apple
// signs in once the platform's stand-in answers.
TEST_F(CommerceCheatsTest, TheConfiguredAccountAndAdEntriesDoWhatTheirLabelsSay) {
  StartGame();
  // Switched on for the next session: the service asks for the platform's manager as it starts.
  AppleSignInPlatform::Current().IsSupported = true;
  AppleSignInPlatform::Current().NextAnswer = AppleCredential{.UserId = "apple-player", .FullName = "Ann"};
  ReloadGame();
  const auto entry = [&](const std::string& config, const std::string& name) {
    for (const auto& cheat : Await(Load<ICheatConfig>(AssetReference::FromAddress(config)))->GetCheats())
      if (cheat && cheat->Name().starts_with(name)) return cheat;
    throw Error("No entry " + name);
  };

  const auto ads = entry("Cheats/Ads", "Ads off");
  EXPECT_EQ(ads->Name(), "Ads off(False)");
  ads->Use();
  EXPECT_EQ(ads->Name(), "Ads off(True)");
  EXPECT_EQ(SavedState()["video_ad"]["disabled"], Json(true));
  EXPECT_FALSE(entry("Cheats/Ads", "Promotion: town offer")->IsActive());
  ads->Use();
  EXPECT_EQ(ads->Name(), "Ads off(False)");
  EXPECT_TRUE(entry("Cheats/Ads", "Promotion: town offer")->IsActive());

  entry("Cheats/Account", "Sign in with Apple")->Use();
  RunFor(1s);
  EXPECT_EQ(Session::Service::Get<IAppleSignInService>()->AppleId(), "apple-player");
}

TEST_F(CommerceCheatsTest, TheStateComparisonReadsTheSeededFarmAndNothingForAnUnknownOrEmptyId) {
  StartGame();
  const auto seeded = Await(AccountCheats::GetPlayer("7799000000000001"));
  ASSERT_TRUE(seeded);
  EXPECT_EQ(seeded->Level(), 6);
  EXPECT_EQ(seeded->LoadCoins(), 2400);
  EXPECT_EQ(seeded->LoadDiamonds(), 35);
  EXPECT_EQ(seeded->LoadXp(), 140);
  EXPECT_GT(seeded->SessionTime(), 0u);
  EXPECT_FALSE(Await(AccountCheats::GetPlayer("")));
  EXPECT_FALSE(Await(AccountCheats::GetPlayer("7799999999999999")));
}

}  // namespace
}  // namespace Tidewell
