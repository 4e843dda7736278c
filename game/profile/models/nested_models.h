#pragma once

#include <span>

#include "game/profile/models/base_model.h"

// In the .cpp of a model that is built from (path, pipe): it is made with the state, under that key of the root.
#define REGISTER_STATE_MODEL(Type, key) \
  template <>                           \
  const bool Detail::IsNestedModel<Type> = NestedModels::OfState().Add<Type>(key)

// The same for a model under that key of every location.
#define REGISTER_LOCATION_MODEL(Type, key) \
  template <>                              \
  const bool Detail::IsNestedModel<Type> = NestedModels::OfLocation().Add<Type>(key)

namespace Tidewell {

// The models that features hang below the state and below a location. The profile knows only their keys and order.
class NestedModels {
public:
  static NestedModels& OfState();
  static NestedModels& OfLocation();

  template <class T>
  bool Add(std::string_view key) {
    PlaceOf(key).Create = [](std::string path, Ref<IPipe> pipe) -> Ref<IInitializableModel> {
      return New<T>(std::move(path), std::move(pipe));
    };
    return true;
  }

  ModelList Create(const std::string& parentPath, const Ref<IPipe>& pipe) const;
  // The keys in their order, and one model by its key at a path of the caller's; null for a key with no model.
  std::vector<std::string> Keys() const;
  Ref<IInitializableModel> CreateOne(std::string_view key, std::string path, Ref<IPipe> pipe) const;

private:
  struct Place {
    std::string Key;
    Ref<IInitializableModel> (*Create)(std::string path, Ref<IPipe> pipe) = nullptr;

    Ref<IInitializableModel> CreateAt(std::string path, const Ref<IPipe>& pipe) const;
  };

  NestedModels(std::initializer_list<const char*> keys);

  Place& PlaceOf(std::string_view key);

  std::vector<Place> _places;
};

namespace Detail {

template <class T>
const bool IsNestedModel = false;

}  // namespace Detail

}  // namespace Tidewell
