#pragma once

#include <string>
#include <vector>

#include "base/stored/stored_reader.h"
#include "engine/animation/clips/part_pose.h"
#include "engine/tween/easing.h"

namespace Tidewell {

// The keys of one property of one part, such as "head.rotation".
class AnimationChannel {
public:
  enum class Property { X, Y, Rotation, Scale, ScaleX, ScaleY, Alpha, Color, Active, Sprite };

  // `keys` is one value, a list of values spread over the clip's length, or an object of values by time.
  AnimationChannel(std::string_view name, const Json& keys, float length, Easing easing, StoredReader& reader);

  // Empty for the whole skeleton, or the animator's own object.
  const std::string& Part() const { return _part; }

  // `weight` blends with what the pose holds already.
  void Apply(float time, float weight, PartPose& pose) const;

private:
  struct Key {
    float Time = 0;
    float Number = 0;
    Color Tint;
    Ref<Sprite> Art;
  };

  bool IsStepped() const { return _property == Property::Active || _property == Property::Sprite; }
  void ReadSpreadKeys(const Json& values, float length, StoredReader& reader);
  void ReadTimedKeys(const Json& keys, float length, StoredReader& reader);
  void AddKey(float time, const Json& value, StoredReader& reader);
  Key Sample(float time) const;

  std::string _part;
  Property _property;
  Easing _easing;
  std::vector<Key> _keys;
};

}  // namespace Tidewell
