#pragma once

#include "base/math/affine.h"
#include "engine/animation/skeleton/skeleton_data.h"

namespace Tidewell {

class Painter;
struct Paint;

// One figure of a kind: its skin, its colour and the clips that it shows. The parts are only placed when somebody
// draws or measures them.
class Skeleton final : public virtual Object {
public:
  struct Layer {
    Ref<AnimationClip> Clip;
    float Time = 0;
    float Weight = 1;

    bool operator==(const Layer&) const = default;
  };

  explicit Skeleton(Ref<SkeletonData> data, const std::string& skin = {}) : _data(std::move(data)) { SetSkin(skin); }

  const Ref<SkeletonData>& Data() const { return _data; }

  // Empty for none. An unknown name is a NotFoundError.
  const std::string& Skin() const { return _skin; }
  void SetSkin(const std::string& name);

  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  float Alpha() const { return _color.A; }
  void SetAlpha(float alpha) { _color.A = alpha; }

  // Draws a part with other art than its skin gives it, in the skin's size for that part; null gives the skin's back.
  void SetArt(std::string_view part, Ref<Sprite> art);

  // A negative X mirrors the figure.
  Vector2 Scale() const { return _scale; }
  void SetScale(Vector2 scale);

  // Later layers lie over earlier ones; none is the rest pose.
  void Show(const std::vector<Layer>& layers);

  // In pixels around the skeleton's origin.
  Rect Bounds() const;
  Vector2 PositionOf(std::string_view part) const;

  void Draw(Painter& painter, const Affine& pixelsToWorld, const Paint& paint) const;
  // Whether a part that it shows leaves colour at the world point.
  bool IsDrawnAt(const Affine& pixelsToWorld, Vector2 world) const;

private:
  struct Placed {
    Affine Pose;
    Color Tint;
    bool IsActive = true;
    Ref<Sprite> Art;
    Rect Target;
  };

  const std::vector<std::optional<Placed>>& PlacedParts() const;
  const Placed& Place(size_t index, const std::vector<SkeletonPart>& parts) const;
  size_t ParentOf(size_t index, const std::vector<SkeletonPart>& parts) const;

  Ref<SkeletonData> _data;
  std::string _skin;
  Color _color;
  Vector2 _scale{1, 1};
  std::vector<Layer> _layers;
  std::vector<Ref<Sprite>> _art;                       // By part; null keeps the skin's.
  mutable std::vector<std::optional<Placed>> _placed;  // Empty when stale; the last is the whole skeleton.
  mutable std::vector<PartPose> _poses;                // What the layers make of each part, while placing.
  mutable std::vector<size_t> _parents;                // Of each of the skin's parts; empty until asked.
};

}  // namespace Tidewell
