#include "base/stored/stored_reader.h"
#include "game/location/config/adaptive_complexity_config.h"
#include "game/narrative/nodes/base_condition.h"
#include "tests/support/game_test.h"

namespace Tidewell {
namespace {

std::string Checked;  // The names of the conditions checked, in turn.

}  // namespace

struct NamedCondition final : BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    Checked += _name;
    co_return CheckResult{_holds};
  }

  std::string _name;
  bool _holds = false;

  STORED(NamedCondition, BaseCondition, _name, _holds);
};

REGISTER_STORED(NamedCondition);

namespace {

class AdaptiveComplexityTest : public GameTest {
protected:
  AdaptiveComplexityTest() {
    StartGame();
    Checked.clear();
  }

  // Levels of "uid:conditions", where a capital letter holds and a small one does not.
  static std::string Levels(const std::vector<std::string>& levels) {
    std::string json = "[";
    for (const std::string& level : levels) {
      const size_t colon = level.find(':');
      json += std::string(json.size() > 1 ? ", " : "") + R"({ "_uid": ")" + level.substr(0, colon) +
              R"(", "_name": ")" + level.substr(0, colon) + R"(", "_conditions": [)";
      for (const char name : level.substr(colon + 1))
        json += std::string(json.back() == '[' ? "" : ", ") + R"({ "$type": "NamedCondition", "_name": ")" + name +
                R"(", "_holds": )" + (std::isupper(name) ? "true" : "false") + " }";
      json += "] }";
    }
    return json + "]";
  }

  static Ref<AdaptiveComplexityConfig> Load(const std::string& final, const std::string& energy = "[]",
                                            const std::string& payment = "[]") {
    return As<AdaptiveComplexityConfig>(LoadStored(Json::Parse(
        R"({ "$type": "AdaptiveComplexityConfig", "_finalComplexities": )" + final +
        R"(, "_complexitiesByEnergySpent": )" + energy + R"(, "_complexitiesByPayment": )" + payment + " }")));
  }

  static std::string UidOf(const Ref<AdaptiveComplexity>& level) { return level ? level->Uid() : "none"; }
};

// The first level of a list whose conditions all hold is picked; a condition that fails ends its level, and the levels
// after the picked one are never asked.
TEST_F(AdaptiveComplexityTest, TheFirstLevelWhoseConditionsAllHoldIsPicked) {
  const std::tuple<std::vector<std::string>, const char*, const char*> cases[] = {
      {{}, "none", ""},
      {{"easy:"}, "easy", ""},
      {{"hard:aB", "easy:"}, "easy", "a"},
      {{"hard:AB", "easy:C"}, "hard", "AB"},
      {{"hard:Ab", "mid:C", "easy:"}, "mid", "AbC"},
      {{"hard:a", "mid:b"}, "none", "ab"}};
  for (const auto& [levels, picked, checked] : cases) {
    Checked.clear();
    EXPECT_EQ(UidOf(Await(Load(Levels(levels))->GetFinalComplexity())), picked) << checked;
    EXPECT_EQ(Checked, checked);
  }
}

// Each pick reads its own list, and a level is found again by its uid among the final ones alone.
TEST_F(AdaptiveComplexityTest, EachPickReadsItsOwnList) {
  const auto config = Load(Levels({"final:"}), Levels({"spender:"}), Levels({"payer:"}));
  EXPECT_EQ(UidOf(Await(config->GetFinalComplexity())), "final");
  EXPECT_EQ(UidOf(Await(config->GetComplexityByEnergySpent())), "spender");
  EXPECT_EQ(UidOf(Await(config->GetComplexityByPayment())), "payer");

  EXPECT_EQ(UidOf(config->GetComplexityByUid("final")), "final");
  EXPECT_EQ(UidOf(config->GetComplexityByUid("spender")), "none");
  EXPECT_EQ(UidOf(config->GetComplexityByUid("payer")), "none");
  EXPECT_EQ(config->GetComplexityByUid("final")->Conditions().size(), 0u);
}

}  // namespace
}  // namespace Tidewell
