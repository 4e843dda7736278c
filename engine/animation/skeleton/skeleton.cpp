/*
 * Works out where each part of a figure lies and draws or measures it from that cache. Setters
 * that affect the placing empty _placed, and PlacedParts rebuilds it when next asked: the layers
 * write into _poses, then Place sets each part on its parent. The skeleton's colour is applied
 * while drawing, so changing it leaves the cache valid.
 */
#include "engine/animation/skeleton/skeleton.h"

#include <algorithm>

#include "engine/render/painter.h"
#include "engine/render/sprite.h"

namespace Tidewell {

void Skeleton::SetSkin(const std::string& name) {
  // Called for its error: an unknown skin throws before anything has changed.
  _data->Parts(name);
  _skin = name;
  _placed.clear();
  // A skin may give its parts other parents.
  _parents.clear();
}

void Skeleton::SetArt(std::string_view part, Ref<Sprite> art) {
  const size_t index = _data->IndexOf(part);
  if (_art.size() <= index) _art.resize(index + 1);
  _art[index] = std::move(art);
  _placed.clear();
}

void Skeleton::SetScale(Vector2 scale) {
  _scale = scale;
  _placed.clear();
}

void Skeleton::Show(const std::vector<Layer>& layers) {
  if (layers == _layers) return;
  if (layers.size() == _layers.size()) {
    // Every frame of a clip moves its time, and mostly only that.
    for (size_t index = 0; index < layers.size(); ++index) {
      Layer& shown = _layers[index];
      if (shown.Clip != layers[index].Clip) shown.Clip = layers[index].Clip;
      shown.Time = layers[index].Time;
      shown.Weight = layers[index].Weight;
    }
  } else {
    _layers = layers;
  }
  _placed.clear();
}

Rect Skeleton::Bounds() const {
  std::optional<Rect> bounds;
  for (const auto& part : PlacedParts()) {
    // The last entry, the whole skeleton, has no art and is passed over here.
    if (!part->IsActive || !part->Art) continue;
    const Rect covered = part->Pose.ApplyToRect(part->Target);
    bounds = bounds ? bounds->Union(covered) : covered;
  }
  return bounds.value_or(Rect{});
}

Vector2 Skeleton::PositionOf(std::string_view part) const {
  return PlacedParts().at(_data->IndexOf(part))->Pose.Origin.XY();
}

void Skeleton::Draw(Painter& painter, const Affine& pixelsToWorld, const Paint& paint) const {
  for (const auto& part : PlacedParts()) {
    if (!part->IsActive || !part->Art) continue;
    Paint tinted = paint;
    tinted.Tint = paint.Tint * _color * part->Tint;
    painter.Draw(*part->Art, pixelsToWorld * part->Pose, part->Target, tinted);
  }
}

bool Skeleton::IsDrawnAt(const Affine& pixelsToWorld, Vector2 world) const {
  if (_color.A <= 0) return false;
  return std::ranges::any_of(PlacedParts(), [&](const std::optional<Placed>& part) {
    return part && part->IsActive && part->Art && part->Tint.A > 0 &&
           part->Art->IsOpaqueAt(pixelsToWorld * part->Pose, part->Target, world);
  });
}

const std::vector<std::optional<Skeleton::Placed>>& Skeleton::PlacedParts() const {
  if (!_placed.empty()) return _placed;
  // A skeleton that plays is placed anew every frame: the poses keep their room from one placing to the next.
  _poses.assign(_data->Parts().size() + 1, PartPose{});
  // A channel with an empty part name lands in the last pose and so moves the whole skeleton.
  for (const Layer& layer : _layers)
    for (const AnimationChannel& channel : layer.Clip->Channels())
      channel.Apply(layer.Time, layer.Weight, _poses.at(_data->IndexOf(channel.Part())));

  const PartPose& whole = _poses.back();
  // The scale is outermost, so a mirrored figure also mirrors the offsets that clips give the
  // whole.
  const Affine scaled = Affine::FromPose({}, {}, {_scale, 1});
  // Sized before any part is placed: Place keeps a reference to the parent while it fills the
  // child.
  _placed.resize(_poses.size());
  _placed.back() = {scaled * Affine::FromPose(whole.Offset(), whole.Turn(), whole.Scale()),
                    whole.Tint(),
                    whole.IsActive.value_or(true),
                    nullptr,
                    {}};
  if (_poses.size() > 1) {
    const std::vector<SkeletonPart>& parts = _data->Parts(_skin);
    for (size_t index = 0; index < _poses.size(); ++index) Place(index, parts);
  }
  return _placed;
}

// A part may be drawn before its parent, so parents are placed on demand.
const Skeleton::Placed& Skeleton::Place(size_t index, const std::vector<SkeletonPart>& parts) const {
  // The whole skeleton is filled in beforehand, so the climb through the parents ends here.
  if (_placed.at(index)) return *_placed[index];
  const SkeletonPart& part = parts.at(index);
  const PartPose& pose = _poses.at(index);
  const Placed& parent = Place(ParentOf(index, parts), parts);

  Placed& placed = _placed[index].emplace();
  // The clip's pose changes the rest pose: offsets and turns add, scales multiply. A rest rotation
  // of 30 with a turn of 15 gives 45.
  placed.Pose =
      parent.Pose * Affine::FromPose(pose.Offset() + part.Position, pose.Turn() + Vector3(0, 0, part.Rotation),
                                     pose.Scale() * Vector3(part.Scale, 1));
  // A clip can override the part's own switch, but not an inactive parent.
  placed.IsActive = parent.IsActive && pose.IsActive.value_or(part.IsActive);
  // A parent hands down its alpha, which already contains the whole skeleton's, but not its
  // colour; that comes from the whole alone.
  placed.Tint = part.Tint * pose.Tint() * _placed.back()->Tint.WithAlpha(parent.Tint.A);
  // Art from a clip wins over SetArt, and that over the skin. A clip may also set null, which
  // hides the part.
  const Ref<Sprite>& own = index < _art.size() && _art[index] ? _art[index] : part.Art;
  placed.Art = pose.Art ? *pose.Art : own;
  if (placed.Art) placed.Target = part.RectOf(*placed.Art);
  return placed;
}

size_t Skeleton::ParentOf(size_t index, const std::vector<SkeletonPart>& parts) const {
  // Looked up by name once per skin, since IndexOf searches the list. A part without a parent gets
  // the index of the whole skeleton.
  if (_parents.empty())
    for (const SkeletonPart& part : parts) _parents.push_back(_data->IndexOf(part.Parent));
  return _parents.at(index);
}

}  // namespace Tidewell
