/*
 * Holds the screen's size, safe area and resolution in one engine module, which the static methods
 * of Screen read and write. A changed size or safe area raises the same event; a new resolution
 * raises none.
 */
#include "engine/render/screen.h"

#include <algorithm>
#include <utility>

#include "engine/loop/engine.h"

namespace Tidewell {
namespace {

struct ScreenState final : EngineModule {
  Vector2Int Size{1280, 720};
  Rect SafeArea{0, 0, 1280, 720};
  float Dpi = 96;
  Event<> Changed;
};

ScreenState& TheScreen() { return Engine::Module<ScreenState>(); }

}  // namespace

Vector2Int Screen::Size() { return TheScreen().Size; }

Rect Screen::Area() {
  const Vector2Int size = Size();
  return {0, 0, static_cast<float>(size.X), static_cast<float>(size.Y)};
}

float Screen::Dpi() { return TheScreen().Dpi; }

Rect Screen::SafeArea() { return TheScreen().SafeArea; }

Event<>& Screen::OnChanged() { return TheScreen().Changed; }

void Screen::SetSize(Vector2Int size) {
  // At least one pixel each way: 0x720 becomes 1x720.
  size = {std::max(size.X, 1), std::max(size.Y, 1)};
  if (std::exchange(TheScreen().Size, size) == size) return;
  // Set before the event, so that listeners find the size and the safe area in step.
  TheScreen().SafeArea = Area();
  OnChanged().InvokeReporting();
}

void Screen::SetSafeArea(const Rect& area) {
  if (std::exchange(TheScreen().SafeArea, area) != area) OnChanged().InvokeReporting();
}

void Screen::SetDpi(float dpi) { TheScreen().Dpi = dpi; }

}  // namespace Tidewell
