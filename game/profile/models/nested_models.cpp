/*
 * Keeps two shared tables of model keys, one for the whole state and one for a location, and
 * builds the nested models from them. A place counts only once it has a creator: until then
 * listing and creation pass over it. The order of a table is the order in which its models are
 * made.
 */
#include "game/profile/models/nested_models.h"

namespace Tidewell {

NestedModels& NestedModels::OfState() {
  // Built on the first call, so code that runs during static initialisation can already use it.
  static NestedModels models{"achievements",   "consumables", "custom",         "locations",
                             "offers",         "news",        "battlepass",     "abTests",
                             "boosters",       "skins",       "ecopark",        "market",
                             "energyFactory",  "rate",        "compensation",   "personalCompensation",
                             "currentRegatta", "cRewards",    "events_schedule"};
  return models;
}

NestedModels& NestedModels::OfLocation() {
  static NestedModels models{"autogenerator", "custom",        "daily_gift",    "expedition",
                             "gifts_counter", "mine_progress", "quests",        "used_predefined_orders",
                             "inAppGiftPack", "market_orders", "friends_state", "regatta"};
  return models;
}

NestedModels::NestedModels(std::initializer_list<const char*> keys) {
  // These places have only a key, which reserves their position whatever order the creators are
  // set in.
  for (const char* key : keys) _places.push_back({key});
}

NestedModels::Place& NestedModels::PlaceOf(std::string_view key) {
  for (Place& place : _places)
    if (place.Key == key) return place;
  // An unlisted key goes to the end, after those named in the table.
  return _places.emplace_back(std::string(key));
}

std::vector<std::string> NestedModels::Keys() const {
  std::vector<std::string> keys;
  for (const Place& place : _places)
    if (place.Create) keys.push_back(place.Key);
  return keys;
}

Ref<IInitializableModel> NestedModels::CreateOne(std::string_view key, std::string path, Ref<IPipe> pipe) const {
  // The path is used as given, without the key being appended, unlike in Create.
  for (const Place& place : _places)
    if (place.Key == key && place.Create) return place.CreateAt(std::move(path), pipe);
  return nullptr;
}

ModelList NestedModels::Create(const std::string& parentPath, const Ref<IPipe>& pipe) const {
  ModelList models;
  for (const Place& place : _places)
    if (place.Create)
      models.push_back(place.CreateAt(parentPath.empty() ? place.Key : parentPath + "." + place.Key, pipe));
  return models;
}

// A model reads its part as it is made. A part that it cannot read is damage to the farm, as one of the wrong kind is,
// and not a failure to start.
Ref<IInitializableModel> NestedModels::Place::CreateAt(std::string path, const Ref<IPipe>& pipe) const {
  try {
    // The path is not moved, because the handler below still needs it.
    return Create(path, pipe);
  } catch (...) {
    // Nothing is returned after this call, so it has to leave by throwing.
    pipe->RethrowAsDamage(path, std::current_exception());
  }
}

}  // namespace Tidewell
