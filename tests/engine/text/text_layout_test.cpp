/*
 * Checks how text is broken into lines, shrunk, stripped of markup, measured for the caret and
 * drawn. Most widths are measured from sample words with the same layout code instead of being
 * written as numbers, so the tests hold for whatever font is in use. Flush alignments fill each
 * line as far as it goes, while centred ones spread the words, so a test that cares about the
 * break position has to choose its alignment.
 */
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/painter.h"
#include "engine/render/software_device.h"

namespace Tidewell {
namespace {

// Measures with the default style, so a result only suits layouts that use the same font size.
float WidthOf(std::string_view text) { return TextLayout::PreferredSize(text, {}).X; }

TEST(TextLayoutTest, WrapsAtSpacesAndInsideWordsOnlyWhenItMust) {
  const float width = WidthOf("wheat wheat");
  // Each text is paired with its number of lines in a width that just holds two words. Trailing
  // spaces cause no new line, an empty line counts, and so does the one after a final line break.
  // Twenty letters without a space are split inside the word.
  const std::pair<const char*, int> cases[] = {
      {"wheat wheat", 1},    {"wheat wheat   ", 1},       {"wheat wheat wheat", 2},
      {"wheat\n\nwheat", 3}, {"wheatwheatwheatwheat", 2}, {"你好世界你好世界", 2},
      {"wheat\n", 2}};
  for (const auto& [text, lines] : cases) {
    const TextLayout layout(text, {}, {width, 500});
    EXPECT_EQ(layout.LineCount(), lines) << text;
    EXPECT_FALSE(layout.Overflows()) << text;
  }
  // With no width at all a line still takes one character, so the layout ends with three lines.
  EXPECT_EQ(TextLayout("abc", {}, {0, 0}).LineCount(), 3);
  EXPECT_TRUE(TextLayout("wheat wheat wheat", {.Wraps = false}, {width, 500}).Overflows());
  EXPECT_EQ(TextLayout::PreferredSize("", {}), Vector2{});
}

TEST(TextLayoutTest, WrapsACountAfterANoBreakSpaceWithTheWordBeforeIt) {
  const float width = WidthOf("pier orders:");
  // Flush alignment keeps the evening out of centred lines from moving the break that this test
  // looks at.
  const TextStyle flush{.Alignment = TextAlignment::Left};
  EXPECT_EQ(TextLayout("pier orders: 1", flush, {width, 500}).LineText(1), "1");
  const TextLayout kept("pier orders:\u00a01", flush, {width, 500});
  ASSERT_EQ(kept.LineCount(), 2);
  EXPECT_EQ(kept.LineText(0), "pier ");
  // The no-break space ties the count to "orders:". Together they are wider than what is left of
  // the line, so the break falls back to the space after "pier".
  EXPECT_EQ(kept.LineText(1), "orders:\u00a01");
}

TEST(TextLayoutTest, ACentredTextEvensOutItsLinesAndLeavesNoWordAlone) {
  // Three words fit on the first line; the fourth would stand alone on the second.
  const float width = WidthOf("Tap again to") + 1;
  // One flush side each way, and one of them with a vertical part, to show that only the
  // horizontal alignment decides.
  for (const TextAlignment flush : {TextAlignment::Left, TextAlignment::TopRight}) {
    const TextLayout greedy("Tap again to pay", {.Alignment = flush}, {width, 500});
    ASSERT_EQ(greedy.LineCount(), 2);
    EXPECT_EQ(greedy.LineText(1), "pay") << "A flush text fills its lines";
  }
  for (const TextAlignment centred : {TextAlignment::Center, TextAlignment::Top, TextAlignment::Bottom}) {
    const TextLayout balanced("Tap again to pay", {.Alignment = centred}, {width, 500});
    ASSERT_EQ(balanced.LineCount(), 2);
    EXPECT_EQ(balanced.LineText(0), "Tap again ");
    EXPECT_EQ(balanced.LineText(1), "to pay");
    EXPECT_FALSE(balanced.Overflows());
  }
  // Where one long word sets the narrowest width, the wrapping at it would leave the first word alone.
  const TextLayout even("H\u00fchner brauchen Futter. Eine Futterm\u00fchle macht aus Korn H\u00fchnerfutter.", {},
                        {WidthOf("Eine Futterm\u00fchle") * 1.1f, 500});
  ASSERT_EQ(even.LineCount(), 5);
  EXPECT_EQ(even.LineText(0), "H\u00fchner brauchen ");
  EXPECT_EQ(TextLayout("Tap again", {}, {width, 500}).LineCount(), 1) << "What fits stays on one line";
  EXPECT_EQ(TextLayout("wheatwheatwheatwheat", {}, {WidthOf("wheat wheat"), 500}).LineCount(), 2)
      << "A word split at the full width keeps its lines";
}

TEST(TextLayoutTest, ShrinksNoFurtherThanNeededOrAllowed) {
  const TextStyle style{.MinFontSize = 10};
  const float width = WidthOf("Windmill");
  EXPECT_EQ(TextLayout("Windmill", style, {width, 100}).FontSize(), 24);
  // Three quarters of the width calls for about 24 * 0.75 = 18. The tolerance accepts 17.3 to
  // 18.1, which leaves room for a result slightly below the ideal size.
  EXPECT_NEAR(TextLayout("Windmill", style, {width * 0.75f, 100}).FontSize(), 17.7f, 0.4f);
  // Nothing fits into 5 by 5, so the size stops at the minimum and the text is allowed to be too
  // large.
  EXPECT_EQ(TextLayout("Windmill", style, {5, 5}).FontSize(), 10);
}

TEST(TextLayoutTest, OnlyWellFormedColourTagsAreMarkup) {
  const auto plain = [](const char* text, bool isRich) { return TextLayout(text, {.IsRich = isRich}, {}).PlainText(); };
  // The surplus closing tag is swallowed as well. In the next line an unknown tag, a bad colour
  // and a tag that never ends all stay as plain text.
  EXPECT_EQ(plain("a<color=#DD0000>b</color></color>c", true), "abc");
  EXPECT_EQ(plain("1 <b> <color=nope> <color=#", true), "1 <b> <color=nope> <color=#");
  EXPECT_EQ(plain("<color=#DD0000>b</color>", false), "<color=#DD0000>b</color>");
}

TEST(TextLayoutTest, AnEmojiOfManyCharactersIsOneSign) {
  // These are built from joiners, flag letters, a variation selector and a skin tone. Measured
  // piece by piece, they would come out wider than the single sign they are compared with.
  for (const char* emoji : {"👨‍🌾", "🇩🇪", "❤️", "👍🏽"}) EXPECT_EQ(WidthOf(emoji), WidthOf("🌾")) << emoji;
}

TEST(TextLayoutTest, CaretAndPointAgree) {
  const TextLayout layout("one two\nthree", {.Alignment = TextAlignment::BottomRight}, {300, 100});
  // Thirteen characters, the line break included, give fourteen caret places. 7 ends the first
  // line and 8 begins the second, and the two must stay distinct.
  for (size_t index = 0; index <= 13; ++index) EXPECT_EQ(layout.CaretIndexAt(layout.CaretRect(index).Center()), index);
  EXPECT_NEAR(layout.CaretRect(13).X, 300, 0.01f);
  EXPECT_NEAR(layout.CaretRect(13).Y, 0, 0.01f);
}

TEST(TextLayoutTest, DrawsInkTagColourAndOutline) {
  Bitmap target({200, 100});
  SoftwareDevice device(target);
  Painter painter(device, Picture::Fit::Exact);
  const TextLayout layout("H<color=#ff0000>H</color>", {.FontSize = 60, .OutlineWidth = 4, .OutlineColor = {0, 0, 1}},
                          {200, 100});
  layout.Draw(painter, {}, {}, {});
  // White is the default ink, red comes from the tag and blue from the outline, each written as
  // alpha, red, green, blue. Row(100) lies just past the last row and serves as the end of the
  // range.
  for (const uint32_t pixel : {0xffffffff, 0xffff0000, 0xff0000ff})
    EXPECT_GT(std::count(target.Row(0), target.Row(100), pixel), 200) << std::hex << pixel;
}

}  // namespace
}  // namespace Tidewell
