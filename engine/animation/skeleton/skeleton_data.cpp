/*
 * Reads the parts, skins and clips of a kind of skeleton from JSON and finds them by name. A base
 * is copied in first, and later sections change or extend it. A skin is a full copy of the plain
 * parts with its changes applied, so an index from IndexOf fits the plain parts, every skin and
 * the poses alike. That shared order must be kept.
 */
#include "engine/animation/skeleton/skeleton_data.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/animation/skeleton/skeleton.h"
#include "engine/render/sprite.h"

namespace Tidewell {
namespace {

Vector2 ReadPair(const Json& json) {
  // A single number counts for both axes: 2 gives (2, 2).
  return json.IsNumber() ? Vector2{json.As<float>(), json.As<float>()} : Vector2::FromJson(json);
}

template <class Entry>
Entry& FindOrAddNamed(std::vector<Entry>& entries, const std::string& name) {
  // A known name is changed in place and keeps its position in the drawing order; a new one goes
  // to the end. Adding may move the entries, so the reference holds only until the next addition.
  const auto found = std::ranges::find(entries, name, &Entry::Name);
  Entry& entry = found != entries.end() ? *found : entries.emplace_back();
  entry.Name = name;
  return entry;
}

}  // namespace

REGISTER_STORED(SkeletonData);

void SkeletonPart::Read(const Json& json, StoredReader& reader) {
  // A text or null sets the art alone; the other values stay.
  if (json.IsString() || json.IsNull()) return Detail::Codec<Ref<Sprite>>::Read(json, Art, reader);
  for (const auto& [member, value] : json.Members()) {
    reader.At(member, [&] {
      if (member == "sprite")
        Detail::Codec<Ref<Sprite>>::Read(value, Art, reader);
      else if (member == "parent")
        Parent = value.String();
      else if (member == "size")
        Size = ReadPair(value);
      else if (member == "pivot")
        Pivot = Vector2::FromJson(value);
      else if (member == "position")
        Position = Vector2::FromJson(value);
      else if (member == "rotation")
        Rotation = value.As<float>();
      else if (member == "scale")
        Scale = ReadPair(value);
      else if (member == "color")
        Tint = Color::FromJson(value);
      else if (member == "active")
        IsActive = value.As<bool>();
      else
        throw FormatError("a part has no such member");
    });
  }
}

Rect SkeletonPart::RectOf(const Sprite& sprite) const {
  const Vector2 size = Size.value_or(sprite.Size());
  // A size of 10 by 20 with the pivot (0.5, 0) gives a rectangle from (-5, 0) to (5, 20).
  const Vector2 corner = -size * Pivot.value_or(sprite.Pivot());
  return Rect::FromMinMax(corner, corner + size);
}

const std::vector<SkeletonPart>& SkeletonData::Parts(const std::string& skin) const {
  if (skin.empty()) return _plainParts;
  const auto found = std::ranges::find(_skinList, skin, &Skin::Name);
  if (found == _skinList.end()) throw NotFoundError(Format("The skeleton \"{}\" has no skin \"{}\".", Address(), skin));
  return found->Parts;
}

std::vector<std::string> SkeletonData::SkinNames() const {
  std::vector<std::string> names;
  names.reserve(_skinList.size());
  for (const Skin& skin : _skinList) names.push_back(skin.Name);
  return names;
}

Ref<AnimationClip> SkeletonData::FindAnimation(std::string_view name) const {
  const auto found = std::ranges::find(_animations, name, &AnimationClip::Name);
  return found == _animations.end() ? nullptr : *found;
}

Ref<AnimationClip> SkeletonData::GetAnimation(std::string_view name) const {
  if (auto clip = FindAnimation(name)) return clip;
  throw NotFoundError(Format("The skeleton \"{}\" has no animation \"{}\".", Address(), name));
}

// Measures a temporary skeleton without skin or layers, so only active parts with art count.
Vector2 SkeletonData::Size() { return New<Skeleton>(this)->Bounds().Size(); }

size_t SkeletonData::IndexOf(std::string_view part) const {
  const auto found = std::ranges::find(_plainParts, part, &SkeletonPart::Name);
  // For the empty name the search runs to the end, which gives the index after the last part.
  if (found == _plainParts.end() && !part.empty())
    throw NotFoundError(Format("there is no part \"{}\" (\"_parts\" stands before skins and clips)", part));
  return static_cast<size_t>(found - _plainParts.begin());
}

void SkeletonData::ReadBase(const Json& json, StoredReader& reader) {
  if (!_plainParts.empty() || !_skinList.empty() || !_animations.empty()) throw FormatError("it must stand first");
  Ref<SkeletonData> base;
  Detail::Codec<Ref<SkeletonData>>::Read(json, base, reader);
  // The lists are copied but the clips shared; ReadClips puts new clips in their place and leaves
  // the base's alone.
  _plainParts = base->_plainParts;
  _skinList = base->_skinList;
  _animations = base->_animations;
}

void SkeletonData::ReadParts(const Json& json, StoredReader& reader) {
  for (const auto& [name, part] : json.Members())
    reader.At(name, [&] { FindOrAddNamed(_plainParts, name).Read(part, reader); });
  // Checked after all parts are read, so a part may name a parent that stands below it.
  CheckParents(_plainParts);
  // Skins taken from the base were made from its parts and must be made again to show the changed
  // and added ones.
  for (Skin& skin : _skinList) Dress(skin, reader);
}

void SkeletonData::ReadSkins(const Json& json, StoredReader& reader) {
  for (const auto& [name, changes] : json.Members()) {
    Skin& skin = FindOrAddNamed(_skinList, name);
    // Kept so that the skin can be dressed again. A base's skin of the same name loses its former
    // changes.
    skin.Changes = changes;
    reader.At(name, [&] { Dress(skin, reader); });
  }
}

void SkeletonData::ReadClips(const Json& json, StoredReader& reader) {
  for (const auto& [name, text] : json.Members()) {
    reader.At(name, [&] {
      // A text names another member whose content is used: with "run": "walk", run is a clip of
      // its own made from walk's JSON.
      const auto clip = New<AnimationClip>(name, text.IsString() ? json[text.String()] : text, reader);
      // Called for its error, so that a clip for an unknown part fails on reading and not when it
      // is shown.
      for (const AnimationChannel& channel : clip->Channels()) IndexOf(channel.Part());
      // A clip that replaces one of the base moves to the end of the list.
      std::erase(_animations, FindAnimation(name));
      _animations.push_back(clip);
    });
  }
}

void SkeletonData::CheckParents(const std::vector<SkeletonPart>& parts) const {
  for (const SkeletonPart& part : parts) {
    size_t depth = 0;
    // Without a circle, a chain through 3 parts takes at most 2 steps up; more steps than there
    // are parts prove one. Place climbs the same chain without a limit and relies on this check.
    for (const SkeletonPart* above = &part; !above->Parent.empty(); above = &parts.at(IndexOf(above->Parent)))
      if (++depth > parts.size()) throw FormatError(Format("the parents of \"{}\" go in a circle", part.Name));
  }
}

void SkeletonData::Dress(Skin& skin, StoredReader& reader) const {
  // Starts from the plain parts each time, so dressing twice does not apply changes twice.
  skin.Parts = _plainParts;
  for (const auto& [part, change] : skin.Changes.Members())
    reader.At(part, [&] { skin.Parts.at(IndexOf(part)).Read(change, reader); });
  // The changes may have set new parents.
  CheckParents(skin.Parts);
}

}  // namespace Tidewell
