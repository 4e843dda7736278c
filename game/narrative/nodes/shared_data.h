#pragma once

#include <any>
#include <map>
#include <string>

#include "base/object/object.h"

namespace Tidewell {

// The values that the nodes of one script hand to one another.
class SharedData final : public virtual Object {
public:
  // The default T when the key is missing. A value that was not set as exactly a T is an InvalidCastError.
  template <class T>
  T GetValue(const std::string& key) const {
    const std::any* value = Find(key, typeid(T));
    return value ? std::any_cast<T>(*value) : T{};
  }

  // Null when the key is missing or holds a value of another type.
  template <class T>
  const T* TryGetValue(const std::string& key) const {
    const auto found = _values.find(key);
    return found == _values.end() ? nullptr : std::any_cast<T>(&found->second);
  }

  template <class T>
  void SetValue(const std::string& key, T value) {
    _values.insert_or_assign(key, std::any(std::move(value)));
  }

private:
  const std::any* Find(const std::string& key, const std::type_info& type) const;

  std::map<std::string, std::any> _values;
};

}  // namespace Tidewell
