#pragma once

#include <string>

#include "base/async/cancellation.h"
#include "base/events/bind.h"
#include "base/events/subscription.h"
#include "base/object/ref.h"
#include "base/time/time_span.h"
#include "game/ui/tooltips/tooltip_utility.h"

namespace Tidewell {

class IUiElementPresenter;
class Object;
class SceneObject;

// The first tap of a spend that takes two. It holds only while the player stays with the control that was tapped: a
// press anywhere else (another price, the store's sheet, the popup around it) or `ARMED_FOR` on the real clock ends
// it and calls the owner's `standDown`, so that a stray tap later never pays without asking again. `Disarm` ends it
// without the call, as the confirming tap and the owner's own resets do. While it holds, `hintKey` (when given) says
// beside the control what the second tap will do.
class ArmedPress {
public:
  static constexpr TimeSpan ARMED_FOR = 5s;

  ArmedPress() = default;
  ArmedPress(const ArmedPress&) = delete;
  ArmedPress& operator=(const ArmedPress&) = delete;
  ~ArmedPress() { Disarm(); }

  // `owner` holds this; `standDown` is a Bind to it, or nothing.
  void Arm(Object* owner, const Ref<SceneObject>& control, Action standDown, std::string hintKey = {});
  // The same, with a hint whose words are made when it shows (a time that the press will take, say).
  void ArmSaying(Object* owner, const Ref<SceneObject>& control, Action standDown, std::string hintText);
  void Disarm();
  bool IsArmed() const { return _isArmed; }
  // The sides of the control that the hint tries in turn; a control that has what it pays for above it keeps the
  // hint below, clear of that.
  void SetHintSide(BoundSnapType side) { _hintSide = side; }
  // A press on the map itself, on no control, leaves it armed: a price over a map item, whose item answers the taps on
  // it (the confirming one among them) and stands it down on taps elsewhere itself.
  void KeepOverMap() { _keptOverMap = true; }
  // Whether any price waits for its second tap: the player is making up his mind.
  static bool AnyArmed() { return Armed > 0; }

private:
  void StandDown();
  void Hold(Object* owner, const Ref<SceneObject>& control, Action standDown);
  void ShowHint(const Ref<SceneObject>& control, std::string key, bool isText);

  Action _standDown;
  Ref<IUiElementPresenter> _hint;
  Subscription _press;
  CancellationSource _timer;
  bool _isArmed = false;
  bool _keptOverMap = false;
  BoundSnapType _hintSide = BoundSnapType::Auto;
  static inline int Armed = 0;
};

}  // namespace Tidewell
