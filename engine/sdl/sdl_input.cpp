/*
 * Turns SDL events into calls on Input. Mouse and finger positions both become fractions of the
 * window, then points on the screen with Y counted upwards. The mouse feeds pointer 0, while a
 * finger feeds the pointer numbered by its slot in _fingers, which is kept from one event to the
 * next.
 */
#include "engine/sdl/sdl_input.h"

#include <algorithm>

#include "engine/render/screen.h"

namespace Tidewell {
namespace {

// From fractions of the window, counted from its upper left.
Vector2 ScreenPointAt(float x, float y) { return Vector2{x, 1 - y} * Screen::Area().Size(); }

std::optional<EditKey> EditKeyOf(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_BACKSPACE:
      return EditKey::Backspace;
    case SDLK_DELETE:
      return EditKey::Delete;
    case SDLK_LEFT:
      return EditKey::Left;
    case SDLK_RIGHT:
      return EditKey::Right;
    case SDLK_HOME:
      return EditKey::Home;
    case SDLK_END:
      return EditKey::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return EditKey::Enter;
    case SDLK_v:
      // A plain v is no edit key, since typed characters arrive through SDL_TEXTINPUT.
      return key.mod & KMOD_CTRL ? std::optional(EditKey::Paste) : std::nullopt;
    default:
      return std::nullopt;
  }
}

void FeedKey(const SDL_KeyboardEvent& key) {
  // Held down, Escape goes back only once, while held edit keys keep repeating.
  if (key.keysym.sym == SDLK_ESCAPE && !key.repeat) Input::FeedBack();
  if (const auto edit = EditKeyOf(key.keysym)) Input::FeedEditKey(*edit);
}

}  // namespace

void SdlInput::Handle(const SDL_Event& event, Vector2Int windowSize) {
  const auto moveMouse = [&](int x, int y) {
    // The half aims at the middle of the pixel: in a window 800 wide, x = 0 becomes 0.5 / 800.
    Input::FeedPointerMove(0, ScreenPointAt((x + 0.5f) / windowSize.X, (y + 0.5f) / windowSize.Y));
  };
  switch (event.type) {
    case SDL_MOUSEMOTION:
      return moveMouse(event.motion.x, event.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return;
      // The move is fed first, so that the press or release counts at its own place.
      moveMouse(event.button.x, event.button.y);
      return Input::FeedPointerButton(0, event.type == SDL_MOUSEBUTTONDOWN);
    case SDL_MOUSEWHEEL:
      return Input::FeedWheel({event.wheel.preciseX, event.wheel.preciseY});
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return HandleFinger(event.tfinger);
    case SDL_KEYDOWN:
      return FeedKey(event.key);
    case SDL_TEXTINPUT:
      return Input::FeedText(event.text.text);
  }
}

// A finger takes the first free pointer and keeps it; any beyond the second is ignored.
void SdlInput::HandleFinger(const SDL_TouchFingerEvent& finger) {
  // A new finger looks for an empty slot, a known one for its own id. If A and B hold slots 0 and
  // 1 and A lifts, the next finger becomes pointer 0 while B stays 1.
  const auto wanted = finger.type == SDL_FINGERDOWN ? std::nullopt : std::optional(finger.fingerId);
  const auto slot = std::ranges::find(_fingers, wanted);
  if (slot == _fingers.end()) return;

  const int pointer = static_cast<int>(slot - _fingers.begin());
  Input::FeedPointerMove(pointer, ScreenPointAt(finger.x, finger.y));
  if (finger.type == SDL_FINGERMOTION) return;
  *slot = finger.type == SDL_FINGERDOWN ? std::optional(finger.fingerId) : std::nullopt;
  Input::FeedPointerButton(pointer, slot->has_value());
}

}  // namespace Tidewell
