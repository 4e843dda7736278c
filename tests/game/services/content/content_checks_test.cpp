#include <gtest/gtest.h>

#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/stored/stored_reader.h"

namespace Tidewell {
namespace {

// Content that breaks a config's rules does not load, and the error names the file, the field and the rule.
TEST(ContentChecksTest, ConfigsThatBreakTheirRulesAreRefusedByFieldAndRule) {
  const struct {
    const char* Json;
    std::vector<std::string> Named;
  } cases[] = {
      {R"({"$type": "BalloonGiftStateConfig", "_stateId": "floating", "_period": 0})",
       {"_payerAttachmentContainer: the gift needs something to give", "_period: a balloon that comes every 0"}},
      {R"({"$type": "CollectableDecorItemStateConfig", "_stateId": "overgrown", "_count": 0})",
       {"_locationItemConfigReference: nothing to collect", "_count: a collected decoration gives at least 1"}},
      {R"({"$type": "SubQuest", "_uid": "step", "_triggers": [null]})", {"_triggers[0]: a trigger that is null"}},
      {R"({"$type": "Achievement", "_uid": "  "})", {"_uid: an achievement needs its uid"}},
      {R"({"$type": "AchievementStep", "_headerKey": "", "_descriptionKey": "achievement.step"})",
       {"_headerKey: a step needs its title"}},
      {R"({"$type": "BeginnerDiscountConfig", "_discountCommands": [null]})", {"_discountCommands: discountCommand"}},
      {R"({"$type": "BeginnerDiscountDiamondsApplyConfig", "_discount": 1.5, "_triggers": [null], "_conditions": [null],
           "_consumables": [null]})",
       {"Triggers can't be null!", "Conditions can't be null!", "_consumables: Consumables",
        "Discount must between 0 and 1!"}},
      {R"({"$type": "BeginnerDiscountDiamondsApplyConfig", "_discount": -0.1})", {"Discount must between 0 and 1!"}},
  };
  for (const auto& [json, named] : cases) {
    try {
      LoadStored(Json::Parse(json), "trial/Config.json");
      ADD_FAILURE() << json << " loaded";
    } catch (const ContentError& error) {
      const std::string message = error.what();
      EXPECT_TRUE(message.starts_with("trial/Config.json: ")) << message;
      for (const std::string& part : named) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
  }
  EXPECT_NO_THROW(
      LoadStored(Json::Parse(R"({"$type": "SubQuest", "_uid": "step", "_triggers": []})"), "trial/Ok.json"));
  EXPECT_NO_THROW(LoadStored(Json::Parse(R"({"$type": "BeginnerDiscountDiamondsApplyConfig", "_discount": 0})"),
                             "trial/Free.json"));
}

}  // namespace
}  // namespace Tidewell
