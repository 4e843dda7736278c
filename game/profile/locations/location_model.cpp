/*
 * Maps the saved fields of a location to typed values and manages its item models. ILocationModel
 * converts enums, times and cells on each read and write, and keeps only the uid itself.
 * LocationModel adds the two item models, which are made either together with the other nested
 * models or on first request, and then held in members. All of them share the one pipe adapter
 * made in the constructor. Close() replaces the whole record, while Clear() removes chosen keys
 * and lets go of the item models.
 */
#include "game/profile/locations/location_model.h"

#include "base/text/text.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/time/time_utility.h"
#include "game/profile/items/location_items_model.h"
#include "game/profile/items/removed_location_items_model.h"
#include "game/profile/models/nested_models.h"
#include "game/profile/pipes/pipe_adapter.h"

namespace Tidewell {

ILocationModel::ILocationModel(std::string uid, std::string modelPath, Ref<IPipe> pipe)
    : BaseModel(std::move(modelPath), std::move(pipe)), _uid(std::move(uid)) {}

std::string ILocationModel::MapUid() const { return ReadUnlessBlank("mapUID").value_or(_uid); }
void ILocationModel::SetMapUid(const std::string& mapUid) { Write("mapUID", mapUid); }

std::string ILocationModel::Id() const { return ReadUnlessBlank("event_id").value_or(""); }
void ILocationModel::SetId(const std::string& id) { Write("event_id", id); }

std::string ILocationModel::ParentId() const { return ReadUnlessBlank("parent_id").value_or(""); }
void ILocationModel::SetParentId(const std::string& parentId) { Write("parent_id", parentId); }

LocationState ILocationModel::GetLocationState() const { return ReadState("state"); }
void ILocationModel::SetLocationState(LocationState state) { Write("state", LocationStateConverter::ToString(state)); }

LocationState ILocationModel::EventState() const { return ReadState("event_state"); }
void ILocationModel::SetEventState(LocationState state) {
  Write("event_state", LocationStateConverter::ToString(state));
}

std::optional<EventHandlerType> ILocationModel::HandlerType() const {
  // Blank text skips the converter, so it gives no type instead of a conversion error.
  return ReadUnlessBlank("handler_type").transform(EventHandlerTypeConverter::ToEnum);
}

void ILocationModel::SetHandlerType(std::optional<EventHandlerType> type) {
  // Without a type the key is kept and holds a null.
  Write("handler_type", type ? Json(EventHandlerTypeConverter::ToString(type)) : Json());
}

std::optional<LocationType> ILocationModel::GetLocationType() const {
  return ReadUnlessBlank("type").transform(LocationTypeConverter::ToEnum);
}

void ILocationModel::SetLocationType(std::optional<LocationType> type) {
  Write("type", type ? Json(LocationTypeConverter::ToString(*type)) : Json());
}

DateTime ILocationModel::StartedTime() const { return ToDateTime(Read<uint32_t>("startedTime")); }
void ILocationModel::SetStartedTime(DateTime time) { Write("startedTime", ToServerTime(time)); }

DateTime ILocationModel::EndTime() const { return ToDateTime(Read<uint32_t>("endTime")); }
void ILocationModel::SetEndTime(DateTime time) { Write("endTime", ToServerTime(time)); }

// A run of less than a second is none.
TimeSpan ILocationModel::Duration() const {
  const int64_t seconds = Read<int64_t>("duration");
  return seconds < 1 ? TimeSpan::zero() : Seconds(seconds);
}

void ILocationModel::SetDuration(std::optional<TimeSpan> duration) {
  // The cast drops fractions: 1.9 seconds are stored as 1, and 0.9 as 0, which Duration() reads as
  // no run at all.
  if (duration) Write("duration", std::chrono::duration_cast<Seconds>(*duration).count());
}

Vector2Int ILocationModel::CharacterPosition() const {
  const auto cell = Read<std::vector<int>>("characterPosition");
  // Both coordinates are needed, so a shorter array counts as no position; elements after the
  // second are ignored.
  return cell.size() < 2 ? Vector2Int{-1, -1} : Vector2Int{cell[0], cell[1]};
}

void ILocationModel::SetCharacterPosition(Vector2Int cell) { Write("characterPosition", std::vector{cell.X, cell.Y}); }

// A state that cannot be read closes the location, which is no damage to the farm.
LocationState ILocationModel::ReadState(std::string_view key) const {
  try {
    return LocationStateConverter::ToEnum(Read<Json>(key).As<std::string>());
  } catch (const std::exception&) {
    // The getter repairs the store: once Closed is written, later reads find a valid state.
    // Callers should therefore expect that asking for a state can change the saved data.
    Write(key, LocationStateConverter::ToString(LocationState::Closed));
    return LocationState::Closed;
  }
}

std::optional<std::string> ILocationModel::ReadUnlessBlank(std::string_view key) const {
  std::string text = Read<std::string>(key);
  return IsBlank(text) ? std::nullopt : std::optional(std::move(text));
}

LocationModel::LocationModel(std::string uid, std::string modelPath, Ref<IMigrationPipe> pipe)
    : ILocationModel(std::move(uid), std::move(modelPath), New<PipeAdapter>(std::move(pipe))) {}

// The cast relies on the constructor, which always wraps the given pipe in a PipeAdapter. Nested
// models receive that same adapter, so one flag governs them all.
bool LocationModel::IsValid() const { return Cast<PipeAdapter>(Pipe())->IsValid; }
void LocationModel::SetIsValid(bool isValid) { Cast<PipeAdapter>(Pipe())->IsValid = isValid; }

void LocationModel::CreateItemsModel() {
  _locationItemsModel = New<LocationItemsModel>(Uid(), PathOf("location_items"), Pipe());
}

void LocationModel::CreateRemovedItemsModel() {
  _removedLocationItemsModel = New<RemovedLocationItemsModel>(Uid(), PathOf("removed_location_items"), Pipe());
}

ModelList LocationModel::CreateNestedModels() {
  // Both are made anew on each call and replace what the members held, so that the members and the
  // returned list name the same objects.
  CreateItemsModel();
  CreateRemovedItemsModel();
  ModelList models = NestedModels::OfLocation().Create(ModelPath(), Pipe());
  // The item models go to the front, the items before the removed ones, ahead of all registered
  // models.
  models.insert(models.begin(), {_locationItemsModel, _removedLocationItemsModel});
  return models;
}

Task<Ref<ILocationItemsModel>> LocationModel::GetLocationItemsModel() {
  if (!_locationItemsModel) CreateItemsModel();
  // Awaited on every call, not only after creation, because the model may have been made by
  // CreateNestedModels() without being initialised yet.
  co_await _locationItemsModel->Initialize();
  co_return _locationItemsModel;
}

Task<Ref<IRemovedLocationItemsModel>> LocationModel::GetRemovedLocationItemsModel() {
  if (!_removedLocationItemsModel) CreateRemovedItemsModel();
  co_await _removedLocationItemsModel->Initialize();
  co_return _removedLocationItemsModel;
}

Ref<IRemovedLocationItemsModel> LocationModel::TryGetRemovedLocationItemsModel() const {
  return _locationItemsModel && _locationItemsModel->Initialized() ? _removedLocationItemsModel : nullptr;
}

// The energy spent on an island counts towards its rewards: a count that is no number would read as none.
Task<> LocationModel::OnInitialized() {
  if (Pipe()->IsPathExist(PathOf("spent_energy"))) SpentEnergy();
  return {};
}

void LocationModel::Close(LocationState stateOnClose) {
  if (Uid() == Global::TOWN_LOCATION_UID) return Log::Error("Town can't be closed!");
  // Writing at the model's own path replaces the whole object, so every key not listed here is
  // gone, those of nested models included. Version() is read while the new object is built, before
  // the write, and so survives; a location without one gets the default of -1.
  Pipe()->Write(ModelPath(),
                Json::Object({{"version", Version()}, {"state", LocationStateConverter::ToString(stateOnClose)}}));
}

void LocationModel::Clear() {
  // The member is emptied before the model is cleared, so the next GetLocationItemsModel() makes a
  // new one. The keys are removed after this, which also takes away anything the clearing may have
  // left under them.
  if (const auto items = std::exchange(_locationItemsModel, nullptr)) items->Clear();
  if (const auto removed = std::exchange(_removedLocationItemsModel, nullptr)) removed->Clear();

  // Only these keys go. The version, "type", "event_id", "new_shop_items", "resource_scale" and
  // the complexity values stay, as do nested models under other keys. A new field that belongs to
  // a single run has to be added here, or it carries over into the next one.
  for (const char* key : {"state",
                          "event_state",
                          "spent_energy",
                          "earned_coins",
                          "characterPosition",
                          "counter",
                          "location_items",
                          "removed_location_items",
                          "clientVersion",
                          "offerShowedFor",
                          "competitionRewardTaken",
                          "showedStartPopup",
                          "eventIsLocal",
                          "competitionLastSeenScore",
                          "competitionUserID",
                          "competitionRoomID",
                          "startedTime",
                          "endTime",
                          "parent_id",
                          "handler_type",
                          "duration",
                          "mapUID"})
    Pipe()->Remove(PathOf(key));
  // The parameters are not in the list above; they are reset through their own property.
  SetParameters(std::nullopt);
}

}  // namespace Tidewell
