#pragma once

#include <string>
#include <vector>

#include "base/math/rect.h"
#include "base/stored/asset.h"
#include "engine/animation/clips/animation_clip.h"
#include "engine/animation/clips/stored_section.h"

namespace Tidewell {

// One piece of a skeleton at rest. Lengths are pixels of art.
struct SkeletonPart {
  std::string Name;
  std::string Parent;
  Ref<Sprite> Art;
  std::optional<Vector2> Size;
  std::optional<Vector2> Pivot;
  Vector2 Position;
  float Rotation = 0;
  Vector2 Scale{1, 1};
  Color Tint;
  bool IsActive = true;

  // Changes what the JSON names; a text stands for `{ "sprite": text }`.
  void Read(const Json& json, StoredReader& reader);

  // Where a sprite lies around the part's own origin.
  Rect RectOf(const Sprite& sprite) const;
};

// The parts, skins and clips that skeletons of one kind share; docs/animation.md has the format.
class SkeletonData final : public Asset {
public:
  // In the order of drawing. The empty name is the look without a skin; an unknown one is a NotFoundError.
  const std::vector<SkeletonPart>& Parts(const std::string& skin = {}) const;
  // In the order the content lists them.
  std::vector<std::string> SkinNames() const;

  const std::vector<Ref<AnimationClip>>& Animations() const { return _animations; }
  Ref<AnimationClip> FindAnimation(std::string_view name) const;
  Ref<AnimationClip> GetAnimation(std::string_view name) const;  // Or a NotFoundError.

  // Of the rest pose, in pixels.
  Vector2 Size();

  // The place of a part in Parts(); the empty name, which is the whole skeleton, comes after the last.
  size_t IndexOf(std::string_view part) const;

private:
  struct Skin {
    std::string Name;
    Json Changes;
    std::vector<SkeletonPart> Parts;
  };

  void ReadBase(const Json& json, StoredReader& reader);
  void ReadParts(const Json& json, StoredReader& reader);
  void ReadSkins(const Json& json, StoredReader& reader);
  void ReadClips(const Json& json, StoredReader& reader);
  void CheckParents(const std::vector<SkeletonPart>& parts) const;
  void Dress(Skin& skin, StoredReader& reader) const;

  std::vector<SkeletonPart> _plainParts;
  std::vector<Skin> _skinList;
  std::vector<Ref<AnimationClip>> _animations;

  StoredSection<SkeletonData> _base{this, &SkeletonData::ReadBase};
  StoredSection<SkeletonData> _parts{this, &SkeletonData::ReadParts};
  StoredSection<SkeletonData> _skins{this, &SkeletonData::ReadSkins};
  StoredSection<SkeletonData> _clips{this, &SkeletonData::ReadClips};

  STORED(SkeletonData, Object, _base, _parts, _skins, _clips);
};

}  // namespace Tidewell
