/*
 * Pins down how the base library's plain helpers treat the edges of their input: dates, text,
 * number casts, random bits, file names and gzip. The tests share no state and call the helpers
 * directly. Dates, spans and casts stop at their limits when a value is too large, while malformed
 * input is refused with FormatError or an answer that tests false.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/bytes/files.h"
#include "base/bytes/gzip.h"
#include "base/diagnostics/errors.h"
#include "base/math/random.h"
#include "base/math/scalar.h"
#include "base/text/text.h"
#include "base/time/date_time.h"

namespace Tidewell {
namespace {

TEST(DateTime, HasThreeDistinctMarksAndStopsAtTheEnds) {
  EXPECT_EQ(DateTime().ToText(), "0001-01-01T00:00:00Z");
  EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime::UnixEpoch());
  EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MAX).ToText(), "9999-12-31T23:59:59Z");
  EXPECT_EQ(DateTime::UnixEpoch() - TimeSpan::max(), DateTime::Min());
  // Seconds round down, not towards zero: 1 ms before the epoch is second -1.
  EXPECT_EQ((DateTime::UnixEpoch() - 1ms).UnixSeconds(), -1);
  EXPECT_EQ(DateTime::FromCalendar({2024, 2, 29, 12}).UnixSeconds(), 1'709'208'000);
  EXPECT_THROW(DateTime::FromCalendar({2025, 2, 29}), FormatError);
}

TEST(Text, CountsCharactersNotBytes) {
  // Eleven bytes make five characters: three Cyrillic letters of two bytes, an emoji of four, and
  // the stray 0xff, which counts as one.
  EXPECT_EQ(CharacterCount("Жук🐞\xff"), 5u);
  EXPECT_EQ(Substring("Жук🐞!", 2, 2), "к🐞");
  EXPECT_EQ(Substring("ab", 5), "");
  EXPECT_EQ(ToUpper("grün"), "GRÜN");
  EXPECT_EQ(Trim("\u00a0 a b\t"), "a b");
  EXPECT_EQ(ParseInteger(" +12 "), 12);
  for (const char* text : {"", "1x", "+-1", "nan", "1e999"}) EXPECT_FALSE(ParseDouble(text)) << text;
}

TEST(Text, BreaksLinesAtSpacesCountingCharacters) {
  // Two words and a space are 9 characters and just fit, though they take 17 bytes.
  EXPECT_EQ(BreakLines("ääää ääää ääää", 9), "ääää ääää\nääää");
  EXPECT_EQ(BreakLines("a verylongword b", 4), "a\nverylongword\nb");
  EXPECT_EQ(BreakLines("one\ntwo three", 7), "one\ntwo\nthree");
  EXPECT_EQ(BreakLines("", 5), "");
}

TEST(Text, ComparesIgnoringCaseInEveryScript) {
  EXPECT_TRUE(EqualsIgnoreCase("Content-Encoding", "content-ENCODING"));
  EXPECT_TRUE(EqualsIgnoreCase("GRÜN", "grün"));
  EXPECT_TRUE(EqualsIgnoreCase("", ""));
  // The bracket and backtick pairs differ by 0x20 alone, as the two cases of an ASCII letter do,
  // so folding that bit without checking for a letter would call them equal.
  for (const auto& [left, right] : {std::pair{"gzip", "gzip2"}, {"grün", "grun"}, {"a[", "A{"}, {"@", "`"}})
    EXPECT_FALSE(EqualsIgnoreCase(left, right)) << left << " " << right;
}

TEST(Scalar, CastsAreSafe) {
  EXPECT_EQ(RoundToInt(2.5), 2);
  EXPECT_EQ(RoundToInt(NAN), 0);
  EXPECT_EQ(FloorToInt(-INFINITY), INT32_MIN);
  EXPECT_EQ(FromSeconds(1e30), TimeSpan::max());
}

TEST(Random, GivesTheSameSequenceEverywhere) {
  Random random(0);
  EXPECT_EQ(random.NextBits(), 0x99ec5f36cb75f2b4);
  EXPECT_EQ(random.NextBits(), 0xbf6e1f784956452a);
  EXPECT_EQ(random.Range(5, 5), 5);
}

TEST(Files, NamesFromOutsideStayInTheirFolder) {
  for (const std::string_view name : {"catalog_1.0.hash", "a.b", "x"}) EXPECT_TRUE(IsSafeFileName(name)) << name;
  for (const std::string_view name : {"", ".", "..", "a/b", "a\\b", "a..b", "tab\there", "\x7f"})
    EXPECT_FALSE(IsSafeFileName(name)) << name;
  EXPECT_TRUE(IsSafeRelativePath("bundles/town/1.bundle"));
  for (const std::string_view path : {"/etc/passwd", "a//b", "a/../b", "a/"})
    EXPECT_FALSE(IsSafeRelativePath(path)) << path;
}

TEST(Gzip, RefusesCutOffData) {
  const std::string text(100'000, 'a');
  const std::string zipped = Gzip(text);
  EXPECT_EQ(Gunzip(zipped), text);
  // A gzip stream ends in an 8-byte trailer, so losing one byte leaves the compressed text whole;
  // the short trailer alone must be enough to refuse it.
  EXPECT_THROW(Gunzip(zipped.substr(0, zipped.size() - 1)), FormatError);
}

TEST(Gzip, PiecesCompressedApartJoinInAnyOrder) {
  std::vector<std::string> texts = {"", "[", std::string(70'000, 'x'), "{\"a\":1}", "]"};
  for (int index = 0; index < 20; ++index)
    texts.push_back("{\"index\":" + std::to_string(index) + "}" + std::string(index * 997, 'a' + index));
  std::vector<GzipPiece> pieces;
  // A piece must not refer back to text outside itself, since a different piece may come before it
  // in each order.
  for (const auto& text : texts) pieces.push_back(DeflatePiece(text, GzipLevel::Fastest));
  // The orders cover no pieces, one, some left out, reversed and repeated; 24 is the last text,
  // index 19 with 19 * 997 = 18,943 letters after it.
  for (const std::vector<size_t>& order :
       {std::vector<size_t>{}, {1}, {0, 2, 3}, {4, 3, 2, 1, 0}, {3, 3, 10, 7, 24, 2}}) {
    std::vector<const GzipPiece*> joined;
    std::string text;
    for (const size_t index : order) {
      joined.push_back(&pieces[index]);
      text += texts[index];
    }
    EXPECT_EQ(Gunzip(GzipJoined(joined)), text) << order.size();
  }
}

}  // namespace
}  // namespace Tidewell
