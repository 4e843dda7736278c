/*
 * Checks how a server's cohort list reaches the game. A feed of "name:cohort" strings is set on
 * the local server, the game launches, and the tests look at the cohort kept, at the asset an
 * address then loads, and at the form a later launch posts. The fixture's one test, "start", swaps
 * the address Usual for Special in cohort 2. The last test needs no game and gives XML straight to
 * the parser.
 */
#include "game/core/session/session.h"
#include "game/services/ab_tests/ab_test_configs.h"
#include "game/services/ab_tests/ab_test_data_provider.h"
#include "game/services/ab_tests/ab_test_feed.h"
#include "game/services/content/commands/load_commands.h"
#include "server/local_server.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

class AbTestsTest : public ProfileTest {
protected:
  // Both assets have the same body, so only the Uid of the loaded one tells whether the swap took
  // place.
  AbTestsTest() {
    SetContent("test/Usual.json", R"({"$type": "AbTestsConsumablesMapping", "_uids": ["coin"]})");
    SetContent("test/Special.json", R"({"$type": "AbTestsConsumablesMapping", "_uids": ["coin"]})");
    SetContent("test/Swaps.json", R"({"$type": "AbTestAssetReferenceReplacementConfig",
      "_assetReferenceReplacements": [{"_defaultAssetReference": "Usual", "_abTestAssetReference": "Special"}]})");
    SetContent("test/start.json", R"({"$type": "AbTestLogicDataConfig", "_abTestLogicCohorts": [{"_cohort": 2,
      "_logicModule": {"$type": "StartLocationAbTestModule", "_assetReferenceReplacementConfig": "Swaps"}}]})");
  }

  void StartWithFeed(std::vector<std::string> cohorts) {
    BeginGame();
    // The feed has to be set before the launch runs, because the launch is what requests it.
    Server().Server().SetAbTests(std::move(cohorts));
    RunUntilLaunched();
  }

  void RestartWithFeed(std::vector<std::string> cohorts) {
    StopGame();
    StartWithFeed(std::move(cohorts));
  }

  std::string LoadedAsset() { return Await(LoadConfigCommand<BaseConfig>("Usual").Execute())->Uid(); }
  static Ref<IAbTestDataProvider> Tests() { return Session::Provider::Get<IAbTestDataProvider>(); }
};

TEST_F(AbTestsTest, APlayerKeepsTheCohortAndItsAssetsWhateverTheFeedSaysLater) {
  StartWithFeed({"start:2", "unknown:1"});
  EXPECT_EQ(LoadedAsset(), "Special");

  // The feed now says 1, twice over, but the 2 from the first start stands.
  RestartWithFeed({"start:1", "start:1"});
  EXPECT_EQ(Tests()->GetAbTestCohort("start"), 2);
  EXPECT_EQ(LoadedAsset(), "Special");

  // Without an entry the test counts as completed: its current cohort reads 0, while the 2 kept in
  // the completed list still swaps the asset.
  RestartWithFeed({});
  EXPECT_EQ(Tests()->GetAbTestCohort("start"), 0);
  EXPECT_EQ(Tests()->CompletedAbTests().at("start"), 2);
  EXPECT_EQ(LoadedAsset(), "Special");
}

TEST_F(AbTestsTest, AnotherCohortGetsTheUsualAssets) {
  StartWithFeed({"start:1"});
  EXPECT_EQ(LoadedAsset(), "Usual");
}

TEST_F(AbTestsTest, TheRequestDescribesThePlayer) {
  StartWithFeed({"start:2"});
  // The request is read on a second launch, when the player already has a cohort from the first to
  // report.
  StopGame();
  BeginGame();
  Server().Server().EnvironmentOverrides().Set("consumables_for_get_price", "plank,unknown");
  std::string form;
  const Subscription watch = Server().OnRequest.Subscribe([&](const WebRequest& request) {
    if (request.Url.ends_with("/ab-tests")) form = request.Body;
  });
  RunUntilLaunched();

  const ServerCall call({.Target = "/", .Body = form});
  EXPECT_EQ(call.Optional("abTests"), R"({"start":2})");
  EXPECT_EQ(call.Optional("startedLocations"), "[]");
  EXPECT_EQ(Json::Parse(call.Optional("consumables"))["coin"], Json(500));
  EXPECT_EQ(Json::Parse(call.Optional("consumablesDiamondPrice")).Size(), 1u);
  EXPECT_TRUE(Json::Parse(call.Optional("requiredResourceStorage")).Contains("productsStorage"));
}

TEST(AbTestFeedTest, MalformedEntriesAreSkipped) {
  // Spaces around a part are trimmed and the empty part in "b::-2" is dropped, which leaves b and
  // -2. "d:1:2" has three parts and is skipped whole.
  const AbTestFeed feed = ParseXmlResponse(R"(<ABTestValues><list><abtest value=" a : 1"/><abtest value="b::-2"/>
    <abtest/><abtest value="c"/><abtest value="d:1:2"/><abtest value="e:x"/><other value="f:1"/></list></ABTestValues>)");
  EXPECT_EQ(feed, (AbTestFeed{{"a", 1}, {"b", -2}}));

  const AbTestFeed prefixed = ParseXmlResponse(
      R"(<ab:ABTestValues xmlns:ab="urn:ab"><ab:list><ab:abtest value="g:3"/></ab:list></ab:ABTestValues>)");
  EXPECT_EQ(prefixed, (AbTestFeed{{"g", 3}})) << "names are matched without their prefix";
}

}  // namespace
}  // namespace Tidewell
