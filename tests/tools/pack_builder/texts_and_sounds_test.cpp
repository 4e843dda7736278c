/*
 * Checks two steps of building content: text files become localization assets, and sound
 * descriptions become WAV bytes. The text tests feed parsed JSON to a pack collection, then load
 * the resulting assets or look for the errors reported. The sound tests measure the samples
 * themselves, or expect a refusal.
 */
#include <cstring>

#include "engine/assets/assets.h"
#include "game/services/localization/packs/localization_config.h"
#include "game/services/localization/packs/localization_simple_pack_config.h"
#include "tests/support/engine_test.h"
#include "tools/pack_builder/sounds/synthesiser.h"
#include "tools/pack_builder/texts/text_packs.h"

namespace Tidewell {

using TextPacksTest = EngineTest;

TEST_F(TextPacksTest, LanguagesThatAreNotWrittenShowTheEnglish) {
  TextPacks packs;
  // Each array holds the English text first and the German second, so every language but DE must
  // answer "Wait".
  packs.Add("early.texts", Json::Parse(R"({ "$pack": "Early", "$type": "LocalizationSimplePackConfig", "$shared": true,
                                           "wait": ["Wait", "Warte"] })"));
  for (const auto& [address, asset] : packs.Assets()) AddAsset(address + ".json", asset.ToText());

  const auto early = Assets::Load<LocalizationSimplePackConfig>("Early");
  for (const Language language : EnumValues<Language>())
    EXPECT_EQ(early->FindLocalization(language)->GetLocalized("wait"), language == Language::DE ? "Warte" : "Wait");
  EXPECT_EQ(Assets::Load<LocalizationConfig>("Localization/Default_DE")->Localization().at("wait"), "Warte");
}

// A key repeated with equal texts, as "same" is, passes. Differing texts or tags are reported
// while adding goes on, but a text with one language missing throws.
TEST_F(TextPacksTest, AnAuthorsSlipsAreNamed) {
  TextPacks packs;
  packs.Add("a.texts", Json::Parse(R"({ "same": ["A", "B"], "twice": ["A", "B"] })"));
  packs.Add("b.texts", Json::Parse(R"({ "same": ["A", "B"], "twice": ["A", "C"], "tags": ["{count}", "{anzahl}"] })"));
  EXPECT_EQ(TakeErrors("b.texts: twice already has another text in a.texts"), 1);
  EXPECT_EQ(TakeErrors("the two texts of tags have different tags"), 1);
  EXPECT_THROW(packs.Add("c.texts", Json::Parse(R"({ "half": ["A"] })")), FormatError);
}

TEST(SynthesiserTest, ANoteHasItsPitchAndItsPlaceInTime) {
  const std::string wav =
      SynthesiseSound(Json::Parse(R"({ "voices": [{ "notes": ". | A4", "step": 1, "attack": 0, "decay": 10 }] })"));
  constexpr size_t HeaderBytes = 44, Rate = 22050;
  std::vector<int16_t> samples((wav.size() - HeaderBytes) / 2);
  std::memcpy(samples.data(), wav.data() + HeaderBytes, samples.size() * 2);
  const auto cyclesInSecond = [&](size_t second) {
    int cycles = 0;
    // A fall from above zero to zero or below happens once a cycle, so a 440 Hz note counts 440.
    // The check can read one sample past the second, so the sound must last beyond its second
    // second, or at() throws.
    for (size_t i = second * Rate; i < (second + 1) * Rate; ++i) cycles += samples.at(i) > 0 && samples.at(i + 1) <= 0;
    return cycles;
  };
  EXPECT_EQ(cyclesInSecond(0), 0);
  EXPECT_EQ(cyclesInSecond(1), 440);
}

// Each voice has one fault: an unknown note, nothing but a rest, a misspelled key, a negative
// decay, an unknown wave. The JSON around it stays well formed, so the refusal concerns the
// description.
TEST(SynthesiserTest, AFaultyDescriptionIsRefused) {
  for (const char* voice : {R"("notes": "H4")", R"("notes": ".")", R"("notes": "A4", "dekay": 1)",
                            R"("notes": "A4", "decay": -1)", R"("notes": "A4", "wave": "Harp")"})
    EXPECT_THROW(SynthesiseSound(Json::Parse(std::string(R"({ "voices": [{)") + voice + "}] }")), FormatError) << voice;
}

}  // namespace Tidewell
