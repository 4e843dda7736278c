#pragma once

#include <string>

#include "base/events/bind.h"
#include "base/events/event.h"
#include "base/math/vector.h"

namespace Tidewell {

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter, Paste };

// Two pointers (the mouse or the first finger, and the second finger), the wheel, Back and typing. Positions are
// pixels from the lower left of the screen. What a host feeds in is raised, in order, at the next Input stage.
struct Input {
  static constexpr int PointerCount = 2;

  static Vector2 PointerPosition(int pointer = 0);
  static bool IsPressed(int pointer = 0);
  static bool IsAnyPressed();

  static Event<int, Vector2>& OnPointerMove();
  static Event<int, bool>& OnPointerButton();
  static Event<>& OnDoubleClick();   // After the second release of pointer 0.
  static Event<Vector2>& OnWheel();  // In notches; Y is positive away from the player.
  static Event<>& OnBack();
  static Event<std::string>& OnText();
  static Event<EditKey>& OnEditKey();
  // A pointer that is down stops counting for what it pressed: its gesture ends where it is, and its release, when it
  // comes, is neither a click nor a drop.
  static Event<int>& OnPointerCancel();

  static void FeedPointerMove(int pointer, Vector2 position);
  static void FeedPointerButton(int pointer, bool isPressed);
  static void FeedWheel(Vector2 notches);
  static void FeedBack();
  static void FeedText(std::string text);
  static void FeedEditKey(EditKey key);

  // While a screen over everything is up, Back goes to it alone, the wheel to nobody, and every tap to it: a press
  // under way as it comes up is cancelled, and what lies under it hears of no press until it goes. An empty handler
  // ends that.
  static void Capture(Action onBack);
  static bool IsCaptured();

  // Whether the code that runs now answers the player's own input: a gesture handed to the interface or the map, Back,
  // the wheel or typing. What comes by itself (a frame, a timer, a server's answer, a flight that has landed) runs
  // outside, even when a tap set it going.
  static bool IsBeingAnswered();

  // Held by whatever hands the player's input to its handlers, for as long as they run.
  class Answering {
  public:
    Answering();
    ~Answering();
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;
  };
};

}  // namespace Tidewell
