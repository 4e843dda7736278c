#pragma once

#include <vector>

#include "engine/loop/engine.h"
#include "engine/render/renderer.h"

namespace Tidewell {

// The enabled cameras and renderers, what the cameras saw in the last frame, and the order of drawing.
class RenderState final : public EngineModule {
public:
  struct Place;  // Of a renderer in the drawing order.

  RenderState();

  static RenderState& Current() { return Engine::Module<RenderState>(); }

  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  void GroupsChanged() { ++_groupsVersion; }
  bool WasSeen(const Renderer& renderer) const;

  // Back to front; without a camera, the overlays.
  std::vector<const Renderer*> DrawingOrder(const Camera* camera);
  // The enabled renderers of the world whose art leaves colour at the world point, in no order.
  std::vector<Ref<Renderer>> DrawnAt(Vector2 world) const;
  // Whether `back` is drawn before `front`, so that `front` lies over it where the two meet.
  bool IsDrawnBefore(Renderer& back, Renderer& front);

  std::vector<Camera*> Cameras;

private:
  struct View {
    Weak<Camera> Source;
    Rect WorldRect;
  };

  void RememberViews();
  void FindGroups(Renderer& renderer) const;
  Place PlaceOf(Renderer& renderer) const;

  std::vector<Renderer*> _renderers;
  std::vector<View> _views;
  int64_t _viewCount = 0;
  int64_t _groupsVersion = 1;
  Subscription _remembering;
};

}  // namespace Tidewell
