#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "base/object/object.h"

namespace Tidewell {

// A bag of values by name and of components by type, through which the steps of a process chain hand data on.
class IDataContainer : public virtual Object {
public:
  virtual void AddValue(const std::string& key, std::any value) = 0;
  virtual void Clear() = 0;

  // A value of another type is an InvalidCastError.
  template <class T>
  std::optional<T> TryGetValue(const std::string& key) const {
    const std::any* value = FindValue(key, typeid(T));
    return value ? std::optional<T>(std::any_cast<T>(*value)) : std::nullopt;
  }

  template <class T>
  void AddComponent(const Ref<T>& component) {
    File(typeid(T), component);
  }

  // The component filed under T, or else the first one that is a T.
  template <class T>
  Ref<T> GetComponent() const {
    if (const Ref<Object> filed = FiledUnder(typeid(T))) return Cast<T>(filed);
    return As<T>(FirstComponent(&Is<T, Object>));
  }

protected:
  using ComponentTest = bool (*)(const Ref<Object>&);

  virtual const std::any* FindValue(const std::string& key, const std::type_info& type) const = 0;
  virtual void File(std::type_index type, Ref<Object> component) = 0;
  virtual Ref<Object> FiledUnder(std::type_index type) const = 0;
  virtual Ref<Object> FirstComponent(ComponentTest test) const = 0;
};

// The container that a process context carries.
class DataContainer final : public IDataContainer {
public:
  void AddValue(const std::string& key, std::any value) override { _values[key] = std::move(value); }
  void Clear() override;

  // Only the component filed under T itself.
  template <class T>
  Ref<T> TryGetComponent() const {
    return Cast<T>(FiledUnder(typeid(T)));
  }

private:
  struct Entry {
    std::type_index Type;
    Ref<Object> Component;
  };

  const std::any* FindValue(const std::string& key, const std::type_info& type) const override;
  void File(std::type_index type, Ref<Object> component) override;
  Ref<Object> FiledUnder(std::type_index type) const override;
  Ref<Object> FirstComponent(ComponentTest test) const override;

  std::map<std::string, std::any> _values;
  std::vector<Entry> _components;
};

}  // namespace Tidewell
