#include "engine/loop/loop.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/services/device/screen_orientation.h"
#include "game/ui/framework/screen/ui_utility.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

namespace {

// In fractions of the screen.
Rect SafeAnchors() {
  const Vector2 perPixel{1 / Screen::Area().Width, 1 / Screen::Area().Height};
  return Rect::FromMinMax(Screen::SafeArea().Min() * perPixel, Screen::SafeArea().Max() * perPixel);
}

}  // namespace

// Keeps a camera's picture between the notches; its background colour fills the bars beside it.
class SafeArea final : public Component {
  void OnValidate() override {
    if (!_camera) _camera = Owner()->GetComponent<Camera>();
  }

  void OnEnable() override { WhileEnabled(Loop::On(Stage::FixedFrame).Subscribe(this, &SafeArea::Fit)); }

  void Fit() const {
    const Rect view = _camera->PixelRect();
    _camera->SetPixelRect({Screen::SafeArea().X, view.Y, Screen::SafeArea().Width, view.Height});
  }

  Ref<Camera> _camera;

  STORED(SafeArea, Component, _camera);
};

// Keeps a rectangle of a full-screen canvas on the safe area.
class SafeAreaCanvas final : public Component {
  void OnAwake() override {
    WhileAlive(Screen::OnChanged().Subscribe(this, &SafeAreaCanvas::Apply));
    Apply();
  }

  void Apply() const {
    if (_safeAreaTransform) _safeAreaTransform->SetAnchors(SafeAnchors().Min(), SafeAnchors().Max());
  }

  Ref<RectTransform> _safeAreaTransform;

  STORED(SafeAreaCanvas, Component, _safeAreaTransform);
};

// Reshapes a rectangle at its start, and whenever the screen is turned.
class OrientedRect : public Component {
protected:
  virtual void Resize(RectTransform& rect, ScreenOrientation orientation) = 0;

private:
  void OnValidate() override {
    if (!_targetRect) _targetRect = GetRect();
  }

  void OnStart() override {
    using Turned = Message::Ui::ScreenOrientation::OnChange;
    Resize(*_targetRect, CurrentScreenOrientation());
    WhileAlive(Turned::Subscribe(this, [this](const Turned& turned) { Resize(*_targetRect, turned.Orientation); }));
  }

  Ref<RectTransform> _targetRect;

  STORED(OrientedRect, Component, _targetRect);
};

// In landscape, keeps a full-screen rectangle off the side that has the notch.
class SaveAreaRectContainer final : public OrientedRect {
  void Resize(RectTransform& rect, ScreenOrientation orientation) override {
    const float left = SafeAnchors().X;
    const float right = SafeAnchors().Max().X;
    if (orientation == ScreenOrientation::LandscapeLeft && left >= 0) rect.SetAnchors({left, 0}, {1, 1});
    if (orientation == ScreenOrientation::LandscapeRight && right >= 0) rect.SetAnchors({0, 0}, {right, 1});
  }

  STORED(SaveAreaRectContainer, OrientedRect);
};

// Grows a rectangle by the inset of one edge of the screen.
class SaveAreaResizer final : public OrientedRect {
public:
  enum class SaveAreaSizeType { LeftX = 1, UpY, DownY, RightX };
  NESTED_ENUM_NAMES(SaveAreaSizeType, LeftX, UpY, DownY, RightX);

private:
  // From the size it started with: each turn of the screen would otherwise add the inset once more.
  void Resize(RectTransform& rect, ScreenOrientation) override {
    if (!_startSize) _startSize = rect.SizeDelta();
    rect.SetSizeDelta(*_startSize + Inset());
  }

  Vector2 Inset() const {
    switch (_type) {
      case SaveAreaSizeType::LeftX:
        return {UiUtility::GetLeftSaveAreaOffset(), 0};
      case SaveAreaSizeType::RightX:
        return {UiUtility::GetRightSaveAreaOffset(), 0};
      case SaveAreaSizeType::UpY:
        return {0, UiUtility::GetUpSaveAreaOffset()};
      case SaveAreaSizeType::DownY:
        return {0, UiUtility::GetDownSaveAreaOffset()};
    }
    return {};
  }

  SaveAreaSizeType _type{};
  std::optional<Vector2> _startSize;

  STORED(SaveAreaResizer, OrientedRect, _type);
};

REGISTER_STORED(SafeArea);
REGISTER_STORED(SafeAreaCanvas);
REGISTER_STORED(OrientedRect);
REGISTER_STORED(SaveAreaRectContainer);
REGISTER_STORED(SaveAreaResizer);

}  // namespace Tidewell
