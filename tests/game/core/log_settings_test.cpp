/*
 * Loads log settings from JSON, applies them to the global log filter and asks which lines would
 * pass. A line needs both an enabled type and an enabled tag. The second test also checks the text
 * of logged lines and sets the filter directly.
 */
#include "base/stored/stored_reader.h"
#include "game/core/log/log_settings_config.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

struct LogSettingsTest : EngineTest {
  // The filter is static and outlives a test, so every type and tag is switched on again for the
  // tests that follow.
  ~LogSettingsTest() override { Log::UpdateSettings({~LogType{}, ~LogTag{}}); }

  // Wraps the given entries in a stored LogSettingsConfig and applies it, so an empty string means
  // a config without entries.
  static void Apply(const std::string& options) {
    Cast<LogSettingsConfig>(
        LoadStored(Json::Parse(R"({"$type": "LogSettingsConfig", "_logOptions": [)" + options + "]}")))
        ->ApplySettings();
  }
};

TEST_F(LogSettingsTest, TheFirstEntryOfTheBuildKindFiltersTheConsole) {
  const std::string allTags =
      R"(["Default", "Common", "Commands", "Network", "Editor", "Quests", "Analytic", "Assets", "Input", "Time",
      "Process"])";
  // The tests run as a Debug build: the Release entry is passed over, the second entry applies,
  // and the third is ignored although it fits. Info would be enabled if the third won or were
  // merged in.
  Apply(R"({"_logBuild": "Release", "_logType": ["Info"], "_logTag": ["Default"]},
           {"_logBuild": "Debug", "_logType": ["Error", "Exception"], "_logTag": )" +
        allTags + R"(},
           {"_logBuild": "Debug", "_logType": ["Info"], "_logTag": ["Default"]})");
  EXPECT_TRUE(Log::IsEnabled(LogType::Error, LogTag::Process));
  EXPECT_TRUE(Log::IsEnabled(LogType::Exception, LogTag::Network));
  EXPECT_FALSE(Log::IsEnabled(LogType::Info));
  EXPECT_FALSE(Log::IsEnabled(LogType::Warning, LogTag::Time));

  Apply(R"({"_logBuild": "Debug", "_logType": ["Error"], "_logTag": []})");
  EXPECT_FALSE(Log::IsEnabled(LogType::Error)) << "no tag lets nothing through";

  try {
    // The failure comes before the filter is replaced, so the setting without tags from above is
    // still in force afterwards.
    Apply("");
    ADD_FAILURE() << "no entry for the build must fail";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Not found log build type settings: Debug");
  }
  EXPECT_FALSE(Log::IsEnabled(LogType::Error)) << "the filter stays as it was";
}

TEST_F(LogSettingsTest, ALineNamesItsLevelAndEveryAreaOfItsTag) {
  Log::Error("Timeout", LogTag::Network | LogTag::Quests);
  EXPECT_EQ(LoggedLineWith("Timeout"), "[Error (Network, Quests)] Timeout");
  LogNotFoundError("uid", "town");
  EXPECT_EQ(LoggedLineWith("not found"), R"([Error (Default)] Value is not found "uid": "town"!)");
  EXPECT_EQ(TakeErrors(), 2);

  Log::UpdateSettings({LogType::Info | LogType::Warning, LogTag::Default});
  EXPECT_FALSE(Log::IsEnabled(LogType::Error));
  EXPECT_FALSE(Log::IsEnabled(LogType::Info, LogTag::Network));
  // One shared tag is enough: Default is enabled, so the line passes although Network alone does
  // not.
  EXPECT_TRUE(Log::IsEnabled(LogType::Warning, LogTag::Default | LogTag::Network));
  Log::UpdateSettings({LogType{}, ~LogTag{}});
  EXPECT_FALSE(Log::IsEnabled(LogType::Exception));
}

}  // namespace
}  // namespace Tidewell
