#pragma once

#include "game/core/configs/base_config.h"

namespace Tidewell {

// How the camera scrolls and glides in a location.
class CameraScrollSettingsConfig final : public BaseConfig {
public:
  bool AxisX() const { return _xAxis; }
  bool AxisY() const { return _yAxis; }
  float UpdatingDelay() const { return _updatingDelay; }
  float Border() const { return _border; }
  float Duration() const { return _duration; }
  float InertiaDumpFactor() const { return _inertiaDumpFactor; }
  float InertiaMinSpeedForStart() const { return _inertiaMinSpeedForStart; }
  float InertiaMaxStartSpeed() const { return _inertiaMaxStartSpeed; }
  float InertiaStartImpulse() const { return _inertiaStartImpulse; }
  float DragScrollScreenBorderFactor() const { return _dragScrollScreenBorderFactor; }
  float DragScrollSpeed() const { return _dragScrollSpeed; }

private:
  bool _xAxis = true;
  bool _yAxis = true;
  float _updatingDelay = 1;
  float _border = 2;                 // A focus keeps the view this far inside the world; a scroll may reach the edge.
  float _duration = 1;               // Of a move to a focus, in seconds.
  float _inertiaDumpFactor = 0.98f;  // For each frame.
  float _inertiaMinSpeedForStart = 0.05f;
  float _inertiaMaxStartSpeed = 0.7f;
  float _inertiaStartImpulse = 2.8f;            // Turns the last steps of a scroll into units per second.
  float _dragScrollScreenBorderFactor = 0.15f;  // A share of the screen's height.
  float _dragScrollSpeed = 0.3f;                // Units for each step.

  STORED(CameraScrollSettingsConfig, BaseConfig, _xAxis, _yAxis, _updatingDelay, _border, _duration, _inertiaDumpFactor,
         _inertiaMinSpeedForStart, _inertiaMaxStartSpeed, _inertiaStartImpulse, _dragScrollScreenBorderFactor,
         _dragScrollSpeed);
};

// How far the camera zooms in a location, and how it springs back.
class CameraZoomSettingsConfig final : public BaseConfig {
public:
  float UpdatingDelay() const { return _updatingDelay; }
  float Border() const { return _border; }
  float Duration() const { return _duration; }
  float MinOrthographicSize() const { return _minOrthographicSize; }
  float MaxOrthographicSize() const { return _maxOrthographicSize; }
  float ZoomDeltaMultiplier() const { return _zoomDeltaMultiplier; }

private:
  float _updatingDelay = 1;  // Seconds from the end of a pinch to the spring back.
  float _border = 2;         // How far a pinch may go past the limits.
  float _duration = 1;
  float _minOrthographicSize = 6;
  float _maxOrthographicSize = 12;
  float _zoomDeltaMultiplier = 5;

  STORED(CameraZoomSettingsConfig, BaseConfig, _updatingDelay, _border, _duration, _minOrthographicSize,
         _maxOrthographicSize, _zoomDeltaMultiplier);
};

}  // namespace Tidewell
