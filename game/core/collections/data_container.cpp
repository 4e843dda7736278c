/*
 * Stores values in a map by name and components in a list by type, at most one for each type; the
 * header's templates do the casts on top of these untyped lookups.
 */
#include "game/core/collections/data_container.h"

#include <algorithm>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"

namespace Tidewell {

void DataContainer::Clear() {
  _components.clear();
  _values.clear();
}

// A missing key and an empty value both give null. The type must match exactly: an int asked for
// as a float throws.
const std::any* DataContainer::FindValue(const std::string& key, const std::type_info& type) const {
  const auto found = _values.find(key);
  if (found == _values.end() || !found->second.has_value()) return nullptr;
  if (found->second.type() != type)
    throw InvalidCastError(Format("The value '{}' is no {}.", key, SimpleTypeName(type)));
  return &found->second;
}

void DataContainer::File(std::type_index type, Ref<Object> component) {
  const auto found = std::ranges::find(_components, type, &Entry::Type);
  if (found == _components.end())
    _components.push_back({type, std::move(component)});
  else
    found->Component = std::move(component);
}

Ref<Object> DataContainer::FiledUnder(std::type_index type) const {
  const auto found = std::ranges::find(_components, type, &Entry::Type);
  return found == _components.end() ? nullptr : found->Component;
}

Ref<Object> DataContainer::FirstComponent(ComponentTest test) const {
  const auto found = std::ranges::find_if(_components, test, &Entry::Component);
  return found == _components.end() ? nullptr : found->Component;
}

}  // namespace Tidewell
