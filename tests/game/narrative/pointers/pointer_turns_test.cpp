#include "game/narrative/pointers/pointer_turns.h"

#include <gtest/gtest.h>

namespace Tidewell {
namespace {

using Leader = std::optional<std::string>;

class PointerTurnsTest : public testing::Test {
protected:
  Ref<PointerTurns> Turns = New<PointerTurns>();
};

// Two lessons ask at once: the higher priority points, and of equal ones the first to claim, also when its arrow
// comes on the screen after the other's and when both ask again, as they do at each load.
TEST_F(PointerTurnsTest, TwoLessonsAskingAtOnce) {
  Turns->Claim("mine", 60);
  Turns->Claim("album", 50);
  Turns->Shown("album", false);
  EXPECT_EQ(Turns->Leader(), Leader("album"));
  Turns->Shown("mine", false);
  EXPECT_EQ(Turns->Leader(), Leader("mine"));

  Turns->Claim("bread", 50);
  Turns->Shown("bread", false);
  Turns->Hidden("mine");
  EXPECT_EQ(Turns->Leader(), Leader("album"));
  Turns->Claim("bread", 50);
  Turns->Claim("album", 50);
  EXPECT_EQ(Turns->Leader(), Leader("album"));
}

// When the leader's arrow goes (its step done, its target gone), the next one points; the lesson still asks for it
// while it is away. A lesson that drops its alias leaves the turns, and its arrow, should one show again under that
// alias, no longer waits.
TEST_F(PointerTurnsTest, OneEnding) {
  Turns->Claim("mine", 60);
  Turns->Claim("album", 50);
  Turns->Shown("mine", false);
  Turns->Shown("album", false);
  Turns->Hidden("mine");
  EXPECT_EQ(Turns->Leader(), Leader("album"));
  EXPECT_TRUE(Turns->LessonAsks("mine"));
  Turns->Shown("mine", false);
  EXPECT_EQ(Turns->Leader(), Leader("mine"));

  Turns->Drop("mine");
  EXPECT_FALSE(Turns->TakesPart("mine"));
  EXPECT_FALSE(Turns->LessonAsks("mine"));
  EXPECT_EQ(Turns->Leader(), Leader("album"));
  Turns->Hidden("album");
  EXPECT_EQ(Turns->Leader(), std::nullopt);
}

// What the player has just asked for goes before every lesson while its arrow shows, the latest answer first; an arrow
// on an open popup goes before those that the popup covers.
TEST_F(PointerTurnsTest, AnswersAndPopups) {
  Turns->Claim("mine", 60);
  Turns->Shown("mine", false);
  Turns->Answer("lens");
  Turns->Shown("lens", false);
  Turns->Answer("task");
  Turns->Shown("task", false);
  EXPECT_EQ(Turns->Leader(), Leader("task"));
  EXPECT_FALSE(Turns->LessonAsks("task"));
  Turns->Hidden("task");
  EXPECT_EQ(Turns->Leader(), Leader("lens"));
  Turns->Hidden("lens");
  EXPECT_FALSE(Turns->TakesPart("lens"));
  EXPECT_EQ(Turns->Leader(), Leader("mine"));

  Turns->Claim("shop_cell", 10);
  Turns->Shown("shop_cell", true);
  EXPECT_EQ(Turns->Leader(), Leader("shop_cell"));
}

// A reload starts the turns afresh; the claims that change are told, a claim said again is not.
TEST_F(PointerTurnsTest, Reload) {
  int changes = 0;
  const auto subscription = Turns->ChangedEvent.Subscribe([&] { ++changes; });
  Turns->Claim("mine", 60);
  Turns->Claim("mine", 60);
  Turns->Shown("mine", false);
  EXPECT_EQ(changes, 1);

  Turns->Clear();
  EXPECT_EQ(Turns->Leader(), std::nullopt);
  EXPECT_FALSE(Turns->TakesPart("mine"));
  Turns->Claim("album", 50);
  Turns->Shown("album", false);
  EXPECT_EQ(Turns->Leader(), Leader("album"));
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace Tidewell
