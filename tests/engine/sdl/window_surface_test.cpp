#include "engine/sdl/window_surface.h"

#include <gtest/gtest.h>

namespace Tidewell {
namespace {

TEST(WindowSurfaceTest, AWindowTooLargeForItsDesktopShrinksKeepingItsShape) {
  const struct {
    Vector2Int size, room, fitted;
  } cases[] = {
      {{1280, 720}, {1920, 1080}, {1280, 720}},  // fits: left as asked
      {{1280, 720}, {1024, 740}, {1024, 576}},   // too wide
      {{1280, 720}, {1366, 600}, {1066, 600}},   // too tall
      {{1280, 720}, {0, 0}, {1280, 720}},        // the desktop's size is not known
  };
  for (const auto& c : cases) {
    const Vector2Int fitted = FitInto(c.size, c.room);
    EXPECT_EQ(fitted.X, c.fitted.X) << c.room.X << "x" << c.room.Y;
    EXPECT_EQ(fitted.Y, c.fitted.Y) << c.room.X << "x" << c.room.Y;
  }
}

TEST(WindowSurfaceTest, WithoutASizeAskedForTheWindowFillsASmallerScreenInItsOwnShape) {
  const struct {
    Vector2Int asked, room, size;
  } cases[] = {
      {{0, 0}, {1920, 1080}, {1280, 720}},      // the usual size where it fits
      {{0, 0}, {1024, 768}, {1024, 768}},       // a smaller, squarer screen is filled
      {{0, 0}, {1280, 700}, {1280, 700}},       // a panel takes some of the height
      {{0, 0}, {0, 0}, {1280, 720}},            // the desktop's size is not known
      {{1024, 576}, {1024, 768}, {1024, 576}},  // a size asked for is kept
      {{1600, 900}, {1024, 768}, {1024, 576}},  // and only fitted
  };
  for (const auto& c : cases) {
    const Vector2Int size = WindowSizeFor(c.asked, c.room);
    EXPECT_EQ(size.X, c.size.X) << c.asked.X << "x" << c.asked.Y << " in " << c.room.X << "x" << c.room.Y;
    EXPECT_EQ(size.Y, c.size.Y) << c.asked.X << "x" << c.asked.Y << " in " << c.room.X << "x" << c.room.Y;
  }
}

}  // namespace
}  // namespace Tidewell
