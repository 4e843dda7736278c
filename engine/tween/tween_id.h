#pragma once

#include <string>

#include "base/object/object.h"

namespace Tidewell {

// What tweens are found by: a text, or an object, which is not kept alive. The empty id finds nothing.
class TweenId {
public:
  TweenId() = default;
  TweenId(std::string text) : _text(std::move(text)) {}
  TweenId(const char* text) : _text(text) {}
  TweenId(const Object* object) : _object(object ? object->shared_from_this() : nullptr) {}

  template <class T>
  TweenId(const Ref<T>& object) : _object(object.Shared()) {}

  bool Matches(const TweenId& other) const { return !IsEmpty() && _text == other._text && HasObjectOf(other); }

private:
  bool IsEmpty() const { return _text.empty() && HasObjectOf({}); }
  bool HasObjectOf(const TweenId& other) const {
    return !_object.owner_before(other._object) && !other._object.owner_before(_object);
  }

  std::string _text;
  std::weak_ptr<const void> _object;
};

}  // namespace Tidewell
