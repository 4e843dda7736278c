#include <set>

#include "app/game_application.h"
#include "engine/assets/assets.h"
#include "engine/content/bundle.h"
#include "engine/scene/scene_object.h"
#include "game/economy/levels/level_config.h"
#include "game/location_items/attachments/attachment_container.h"
#include "tests/support/engine_test.h"
#include "tools/pack_builder/content_files.h"

namespace Tidewell {
namespace {

class ContentCheckTest : public EngineTest {
protected:
  // Every bundle that the server publishes, those of event locations too.
  static std::set<std::string> MountPack() {
    std::set<std::string> addresses;
    for (const auto& [path, bytes] : ReadContentFolder(GameApplication::DefaultContentFolder())) {
      if (!path.ends_with(".bundle") || path.starts_with("builtin/")) continue;
      const auto bundle = New<Bundle>(bytes);
      Assets::Mount(bundle);
      for (const std::string& address : bundle->Addresses()) addresses.insert(address);
    }
    return addresses;
  }

  static std::set<std::string> TextKeys() {
    std::set<std::string> keys;
    for (const auto& [path, bytes] : ReadContentFolder("content")) {
      if (!path.ends_with(".texts")) continue;
      const Json texts = Json::Parse(bytes, Json::Syntax::WithComments);
      for (const JsonMember& text : texts.Members()) keys.insert(text.Key);
    }
    return keys;
  }

  static std::set<std::string> MistakesIn(const std::set<std::string>& addresses) {
    Assets::CheckReferences([keys = TextKeys()](const std::string& key) { return keys.contains(key); });

    // Below an inactive object no component wakes, so none needs a running game.
    const auto shelf = SceneObject::CreateRect("Shelf");
    shelf->SetActive(false);
    std::set<std::string> mistakes;
    for (const std::string& address : addresses) {
      try {
        if (const auto object = As<SceneObject>(Assets::Load(address))) object->Instantiate(shelf)->DestroyImmediate();
      } catch (const std::exception& error) {
        mistakes.insert(error.what());
      }
    }
    return mistakes;
  }
};

TEST_F(ContentCheckTest, EveryAssetLoadsAndEveryTemplateInstantiates) {
  const std::set<std::string> addresses = MountPack();
  ASSERT_TRUE(addresses.contains("Process/Launch"));
  for (const std::string& mistake : MistakesIn(addresses)) ADD_FAILURE() << mistake;
}

// Its popup shows a single gift, so a second one would be paid unseen.
TEST_F(ContentCheckTest, EveryExperienceThresholdGivesOneGift) {
  int thresholds = 0;
  for (const std::string& address : MountPack())
    if (const auto level = As<LevelConfig>(Assets::Load(address)))
      for (const auto& gifts : level->ExperienceThresholdRewardContainers()) {
        EXPECT_EQ(gifts->GetAttachments().size(), 1) << address;
        ++thresholds;
      }
  EXPECT_GT(thresholds, 0);
}

TEST_F(ContentCheckTest, ADanglingReferenceIsNamedByFileAndField) {
  AddAsset("farm/Root.json", R"({"$type": "GlobalConfig", "_flyingUiTextReference": "Nowhere"})");
  const std::set<std::string> mistakes = MistakesIn({"Root"});
  ASSERT_EQ(mistakes.size(), 1);
  for (const char* part : {"farm/Root.json", "_flyingUiTextReference", "Nowhere"})
    EXPECT_TRUE(mistakes.begin()->contains(part)) << *mistakes.begin();
}

// A config with rules of its own besides its fields is refused when it breaks them, by file, place and rule.
TEST_F(ContentCheckTest, AConfigThatBreaksItsOwnRulesIsRefusedWithTheRule) {
  struct Case {
    const char* Address;
    const char* Text;
    const char* Rule;
  };
  const Case cases[] = {
      {"MaplessCove", R"({"$type": "ExpeditionLocationConfig", "_locationType": "PermanentExpedition"})",
       "no map to start on"},
      {"UpsideDownRewards", R"({"$type": "ExpeditionLocationConfig", "_locationType": "PermanentExpedition",
          "_maps": [{"_uid": "cove"}], "_locationRewards": {"$type": "LocationFinishRewards",
          "_locationFinishRewards": [{"_minimumLevel": 9, "_maximumLevel": 1}]}})",
       "_locationFinishRewards: a row's minimum level must be below its maximum"},
      {"UnpricedDynamite", R"({"$type": "ExpeditionDynamiteStateConfig", "_consumableInfo": {"Count": 1}})",
       "_consumableInfo: a tool count above 0 needs the tool's config"},
      {"NegativeGift", R"({"$type": "DataGive", "_stateKey": "broken", "_items": [{"_uid": "xp", "_count": -5}]})",
       "brokenDataGive: the count of xp is below 0"}};
  for (const auto& [address, text, rule] : cases) AddAsset(std::string("farm/") + address + ".json", text);
  for (const auto& [address, text, rule] : cases) {
    const std::set<std::string> mistakes = MistakesIn({address});
    ASSERT_EQ(mistakes.size(), 1) << address;
    for (const std::string& part : {std::string("farm/") + address + ".json", std::string(rule)})
      EXPECT_TRUE(mistakes.begin()->contains(part)) << *mistakes.begin();
  }
}

}  // namespace
}  // namespace Tidewell
