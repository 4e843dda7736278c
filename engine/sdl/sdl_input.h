#pragma once

#include <SDL.h>

#include <array>
#include <optional>

#include "engine/input/input.h"

namespace Tidewell {

// Feeds the mouse, the fingers and the keyboard to Input.
class SdlInput {
public:
  // Mouse positions come in the window's own units, which need not be pixels.
  void Handle(const SDL_Event& event, Vector2Int windowSize);

private:
  void HandleFinger(const SDL_TouchFingerEvent& finger);

  std::array<std::optional<SDL_FingerID>, Input::PointerCount> _fingers;
};

}  // namespace Tidewell
