/*
 * Turns the JSON keys of one property into a list ordered by time, and samples that list into a
 * pose. The constructor settles the property first, because it decides how values are read,
 * whether they blend or step, and how list items are spaced. Apply then samples the keys and mixes
 * the result into the pose fields that the property drives.
 */
#include "engine/animation/clips/animation_channel.h"

#include <algorithm>
#include <map>

#include "base/math/scalar.h"
#include "base/stored/stored.h"
#include "engine/animation/clips/animation_clip.h"
#include "engine/render/sprite.h"

namespace Tidewell {
namespace {

AnimationChannel::Property PropertyNamed(std::string_view name) {
  using enum AnimationChannel::Property;
  static const std::map<std::string_view, AnimationChannel::Property> properties = {
      {"x", X},           {"y", Y},         {"rotation", Rotation}, {"scale", Scale},   {"scaleX", ScaleX},
      {"scaleY", ScaleY}, {"alpha", Alpha}, {"color", Color},       {"active", Active}, {"sprite", Sprite}};
  const auto found = properties.find(name);
  if (found == properties.end()) throw FormatError("no such property can be animated");
  return found->second;
}

}  // namespace

AnimationChannel::AnimationChannel(std::string_view name, const Json& keys, float length, Easing easing,
                                   StoredReader& reader)
    : _easing(easing) {
  // "body.arm.x" splits at its last dot into part "body.arm" and property "x". Without a dot, npos
  // + 1 wraps to 0 and the whole name is the property.
  const size_t dot = name.rfind('.');
  if (dot != name.npos) _part = name.substr(0, dot);
  _property = PropertyNamed(name.substr(dot + 1));

  if (keys.IsArray())
    ReadSpreadKeys(keys, length, reader);
  else if (keys.IsObject())
    ReadTimedKeys(keys, length, reader);
  else
    AddKey(0, keys, reader);
  if (_keys.empty()) throw FormatError("there are no keys");
}

void AnimationChannel::Apply(float time, float weight, PartPose& pose) const {
  // A stepped value cannot be mixed, so it replaces the pose's only from half weight on.
  if (IsStepped() && weight < 0.5f) return;
  const auto blend = [weight](std::optional<float>& value, float rest, float to) {
    // An empty field starts from its neutral value: a scale of 3 at weight 0.5 gives 2 on an
    // untouched pose, halfway from 1.
    value = Lerp(value.value_or(rest), to, weight);
  };
  const Key key = Sample(time);
  switch (_property) {
    case Property::X:
      return blend(pose.X, 0, key.Number);
    case Property::Y:
      return blend(pose.Y, 0, key.Number);
    case Property::Rotation:
      return blend(pose.Rotation, 0, key.Number);
    case Property::Scale:
      blend(pose.ScaleY, 1, key.Number);
      [[fallthrough]];
    case Property::ScaleX:
      return blend(pose.ScaleX, 1, key.Number);
    case Property::ScaleY:
      return blend(pose.ScaleY, 1, key.Number);
    case Property::Alpha:
      return blend(pose.Alpha, 1, key.Number);
    case Property::Color:
      blend(pose.Red, 1, key.Tint.R);
      blend(pose.Green, 1, key.Tint.G);
      return blend(pose.Blue, 1, key.Tint.B);
    case Property::Active:
      pose.IsActive = key.Number != 0;
      return;
    case Property::Sprite:
      pose.Art = key.Art;
      return;
  }
}

// Values that blend reach from end to end; those that step get an equal share each, like the pages of a flip book.
void AnimationChannel::ReadSpreadKeys(const Json& values, float length, StoredReader& reader) {
  // Three values over 3 s fall at 0, 1.5 and 3 when they blend, and at 0, 1 and 2 when they step.
  // A single value counts as one gap, which avoids dividing by zero.
  const auto gaps = static_cast<float>(IsStepped() || values.Size() < 2 ? values.Size() : values.Size() - 1);
  reader.ForEachItem(
      values, [&](const Json& value) { AddKey(length * static_cast<float>(_keys.size()) / gaps, value, reader); });
}

void AnimationChannel::ReadTimedKeys(const Json& keys, float length, StoredReader& reader) {
  for (const auto& [time, value] : keys.Members()) {
    reader.At(time, [&] {
      if (time == "ease")
        _easing = value.As<Easing>();
      else
        AddKey(AnimationClip::ParseTime(time, length), value, reader);
    });
  }
}

void AnimationChannel::AddKey(float time, const Json& value, StoredReader& reader) {
  // Sample searches by time and needs this order. Equal times are allowed and make a sudden
  // change.
  if (!_keys.empty() && time < _keys.back().Time) throw FormatError("the keys are not in the order of their times");
  Key& key = _keys.emplace_back();
  key.Time = time;
  if (_property == Property::Sprite)
    Detail::Codec<Ref<Sprite>>::Read(value, key.Art, reader);
  else if (_property == Property::Color)
    key.Tint = Color::FromJson(value);
  else
    key.Number = _property == Property::Active ? value.As<bool>() : value.As<float>();
}

AnimationChannel::Key AnimationChannel::Sample(float time) const {
  // The first key later than `time`. Before the first key and after the last, that key's value
  // holds; between two keys the gap is never zero, even where keys share a time.
  const auto to = std::ranges::upper_bound(_keys, time, {}, &Key::Time);
  if (to == _keys.begin()) return *to;
  const auto from = to - 1;
  if (to == _keys.end() || IsStepped()) return *from;
  const float amount = Eased(_easing, InverseLerp(from->Time, to->Time, time));
  // Numbers are unclamped, so an easing that overshoots carries them past their keys.
  return {time, LerpUnclamped(from->Number, to->Number, amount), Lerp(from->Tint, to->Tint, amount), nullptr};
}

}  // namespace Tidewell
