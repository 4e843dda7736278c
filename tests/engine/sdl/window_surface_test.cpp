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

}  // namespace
}  // namespace Tidewell
