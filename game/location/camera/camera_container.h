/*
 * Gives one place from which to reach the cameras, the camera controller, the input handler and
 * the default settings for scrolling and zooming. The references are stored with the component and
 * have getters but no setters, so code outside reads them and cannot replace them. Initialize and
 * Release form a pair for everything below the owner.
 */
#pragma once

#include "base/math/vector.h"
#include "engine/scene/component.h"
#include "game/core/lifetime/initializable.h"

namespace Tidewell {

// Declarations are enough here, since the header only holds these types through Ref.
class Camera;
class CameraScrollSettingsConfig;
class CameraZoomSettingsConfig;
class ICameraController;
class InputHandler;

// The object that holds the cameras and the input, and outlives every scene. It starts and ends whatever is
// initialisable below it.
class CameraContainer final : public Component, public virtual IInitializable {
public:
  float UiCameraDistance() const { return _uiCameraDistance; }
  // This getter and those below return references to the container's own fields, so they are valid
  // only while it lives.
  const Ref<Camera>& UiCamera() const { return _uiCamera; }
  const Ref<Camera>& WorldCamera() const { return _worldCamera; }
  const Ref<ICameraController>& GetCameraController() const { return _cameraController; }
  const Ref<InputHandler>& GetInputHandler() const { return _inputHandler; }
  const Ref<CameraScrollSettingsConfig>& DefaultScrollSettings() const { return _defaultScrollSettings; }
  const Ref<CameraZoomSettingsConfig>& DefaultZoomSettings() const { return _defaultZoomSettings; }

  void Initialize() override;
  void Release() override;

private:
  void OnAwake() override;

  float _uiCameraDistance = 1;
  Ref<Camera> _uiCamera;
  Ref<Camera> _worldCamera;
  Ref<ICameraController> _cameraController;
  Ref<InputHandler> _inputHandler;
  Ref<CameraScrollSettingsConfig> _defaultScrollSettings;
  Ref<CameraZoomSettingsConfig> _defaultZoomSettings;

  STORED(CameraContainer, Component, _uiCameraDistance, _uiCamera, _worldCamera, _cameraController, _inputHandler,
         _defaultScrollSettings, _defaultZoomSettings);
};

}  // namespace Tidewell
