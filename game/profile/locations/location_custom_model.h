/*
 * Gives typed access to values under keys that the caller picks. The type is not stored by this
 * class, so readers and writers of a key must agree on it.
 */
#pragma once

#include "game/profile/models/base_model.h"

namespace Tidewell {

// Free values of a location, by key.
class ILocationCustomModel : public BaseModel {
public:
  using BaseModel::BaseModel;

  template <class T>
  T GetValue(std::string_view key) const {
    return Read<T>(key);
  }

  template <class T>
  void SetValue(std::string_view key, const T& value) {
    Write(key, value);
  }
};

class LocationCustomModel final : public ILocationCustomModel {
public:
  using ILocationCustomModel::ILocationCustomModel;
};

}  // namespace Tidewell
