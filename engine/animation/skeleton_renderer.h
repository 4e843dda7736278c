#pragma once

#include "engine/animation/skeleton/skeleton.h"
#include "engine/render/renderer.h"

namespace Tidewell {

// Shows a skeleton in the world, 100 pixels to a unit, with its origin on the owner's position.
class SkeletonRenderer : public Renderer {
public:
  const Ref<SkeletonData>& Data() const { return _data; }

  // Null while there is no data.
  const Ref<Skeleton>& GetSkeleton() const;

  Rect LocalBounds() const override;
  void Draw(Painter& painter) const override;
  bool IsDrawnAt(Vector2 world) const override;

protected:
  SkeletonRenderer() = default;

  void OnValidate() override { GetSkeleton(); }

private:
  Ref<SkeletonData> _data;
  std::string _skin;
  mutable Ref<Skeleton> _skeleton;

  STORED(SkeletonRenderer, Renderer, _data, _skin);
};

// A skeleton in the world that shows the clips of the Animator on its object.
class AnimatorSkeleton final : public SkeletonRenderer {
  STORED(AnimatorSkeleton, SkeletonRenderer);
};

}  // namespace Tidewell
