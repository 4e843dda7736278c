#include <cmath>

#include "engine/scene/scene_object.h"
#include "game/core/messages/camera_messages.h"
#include "game/location/grid/location.h"

namespace Tidewell {

// The point that a parallax counts from, and the distance that gives it its full force.
class PivotComponent final : public Component {
public:
  const Rect& SizeRect() const { return _sizeRect; }

private:
  Rect _sizeRect{0, 0, 1, 1};

  STORED(PivotComponent, Component, _sizeRect);
};

// Raises a layer as the camera moves up or down from a pivot, so that it seems to lie at another depth.
class ParallaxEffect final : public Component, public ILocationEffect {
  void Initialize() override {
    _following = Message::Camera::Position::Updated::Subscribe(this, &ParallaxEffect::UpdateEffect);
  }

  void Release() override { _following.Reset(); }

  void UpdateEffect(const Message::Camera::Position::Updated& camera) const {
    if (!Alive(_pivot) || _pivot->SizeRect().Height == 0) return;
    const Ref<SceneObject> body = Alive(_body) ? _body : Owner();
    Vector3 position = body->LocalPosition();
    position.Y = std::abs(camera.WorldPosition.Y - _pivot->Owner()->Position().Y) / _pivot->SizeRect().Height * _force;
    body->SetLocalPosition(position);
  }

  float _force = 4;
  Ref<PivotComponent> _pivot;
  Ref<SceneObject> _body;
  Subscription _following;

  STORED(ParallaxEffect, Component, _force, _pivot, _body);
};

REGISTER_STORED(PivotComponent);
REGISTER_STORED(ParallaxEffect);

}  // namespace Tidewell
