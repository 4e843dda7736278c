#include <gtest/gtest.h>
#include <re2/re2.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "base/bytes/files.h"

namespace Tidewell {
namespace {

// The rasteriser passes over these in silence, and the art comes out wrong; see docs/art.md.
TEST(ArtTest, UsesOnlyWhatCanBeDrawn) {
  const RE2 unsupported(R"((<(?:use|text|image|clipPath|mask|pattern|filter)\b|rgba\(|#[0-9a-fA-F]{8}\b))");
  const RE2 gradient(R"((<\w+Gradient[^>]*>))");
  const RE2 plainNumber(R"(\s(?:[xy][12]|[cf][xy]|r)=["'][\d.]*[1-9][\d.]*["'])");
  for (const auto& entry : std::filesystem::recursive_directory_iterator("content")) {
    if (entry.path().extension() != ".svg") continue;
    const std::string text = ReadFile(entry.path()).value();
    std::string found;
    EXPECT_FALSE(RE2::PartialMatch(text, unsupported, &found)) << entry.path() << " has " << found;
    for (re2::StringPiece rest(text); RE2::FindAndConsume(&rest, gradient, &found);)
      EXPECT_TRUE(found.contains("userSpaceOnUse") || !RE2::PartialMatch(found, plainNumber))
          << entry.path() << " needs percentages in " << found;
  }
}

// Where the dashes of a round outline do not come out even, the rasteriser draws a stray line from where it closes.
TEST(ArtTest, DashedCirclesCloseOnAWholeDash) {
  const RE2 circle(R"((<circle\b[^>]*>))");
  const RE2 radius(R"(\sr=["']([\d.]+)["'])");
  const RE2 dashes(R"(stroke-dasharray=["']([\d.]+)(?:[ ,]+([\d.]+))?["'])");
  for (const auto& entry : std::filesystem::recursive_directory_iterator("content")) {
    if (entry.path().extension() != ".svg") continue;
    const std::string text = ReadFile(entry.path()).value();
    std::string found;
    for (re2::StringPiece rest(text); RE2::FindAndConsume(&rest, circle, &found);) {
      double r = 0, dash = 0, gap = 0;
      std::string gapText;
      if (!RE2::PartialMatch(found, radius, &r) || !RE2::PartialMatch(found, dashes, &dash, &gapText)) continue;
      gap = gapText.empty() ? dash : std::stod(gapText);
      const double periods = 2 * std::numbers::pi * r / (dash + gap);
      EXPECT_NEAR(periods, std::round(periods), 0.02) << entry.path() << " in " << found;
    }
  }
}

}  // namespace
}  // namespace Tidewell
