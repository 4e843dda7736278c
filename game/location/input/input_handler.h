#pragma once

#include <array>
#include <optional>

#include "engine/scene/component.h"
#include "game/core/lifetime/initializable.h"
#include "game/location/input/gestures/state_machine.h"
#include "game/location/input/pointer/input_queue_handler.h"
#include "game/services/device/screen_orientation.h"

namespace Tidewell {

// Where all input for the map comes in. It queues what the device reports, and feeds the gestures from that queue
// twice in a frame.
class InputHandler final : public Component, public virtual IInitializable {
public:
  // Where the map was last tapped in this session.
  static inline std::optional<Vector3> LastClickWorldPosition;

  void Initialize() override;
  void Release() override;

  template <class T>
  void SetState() {
    _stateMachine->SetState<T>();
  }

private:
  // Keeps a fast mouse or screen from flooding the gestures and the ray casts behind them.
  struct PositionFilter {
    bool Takes(Vector2 position);

    std::optional<Vector2> LastPosition;
    int EventsInFrame = 0;
    int64_t Frame = -1;  // Of the last move taken: a count from another frame holds nothing back.
  };

  void OnAwake() override { SetEnabled(false); }
  void OnEnable() override;
  void CreateStateMachine();
  void SubscribeToMessages();
  void SetHasInput(bool hasInput);
  void Update();
  void LateUpdate();

  void OnPointerClick(int pointer, bool isPressed);
  void OnPointerPosition(int pointer, Vector2 position);
  void OnScrollWheel(Vector2 notches);
  void OnDoubleClick();
  void OnBackClick();
  void Queue(std::function<void(StateMachine&)> reaction);

  float _dragThreshold = 10;   // Points at 160 dpi.
  float _grabCooldown = 0.2f;  // Seconds from a press to a grab or a hold.
  float _dragCooldown = 0.3f;  // Seconds from a grab to the drag.

  Subscriptions _subscriptions;
  Ref<StateMachine> _stateMachine;
  InputQueueHandler _inputQueueHandler;
  std::array<PositionFilter, 2> _positionFilters;
  std::optional<ScreenOrientation> _screenOrientation;

  STORED(InputHandler, Component, _dragThreshold, _grabCooldown, _dragCooldown);
};

}  // namespace Tidewell
