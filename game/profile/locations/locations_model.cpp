/*
 * Keeps one model per stored location in a map by uid, filled from the stored keys at construction
 * and extended on demand. The constructor only builds the models; OnInitialized and OnRelease then
 * pass over whatever the map holds. A battle pass model is handed out without entering the map, so
 * no lookup finds it and the release here does not reach it.
 */
#include "game/profile/locations/locations_model.h"

#include "base/containers/ordered_map.h"
#include "game/core/collections/maps.h"
#include "game/profile/locations/battle_pass_location_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/models/nested_models.h"
#include "game/profile/pipes/i_migration_pipe.h"

namespace Tidewell {

class LocationsModel final : public BaseModel, public ILocationsModel {
public:
  LocationsModel(std::string modelPath, Ref<IPipe> pipe) : BaseModel(std::move(modelPath), std::move(pipe)) {
    std::vector<std::string> uids;
    InspectModelToken([&](const Json& stored) {
      for (const JsonMember& location : stored.Members()) uids.push_back(location.Key);
    });
    for (const std::string& uid : uids) _locationModels.emplace(uid, Create(uid));
  }

  std::vector<Ref<ILocationModel>> LocationModels() const override {
    std::vector<Ref<ILocationModel>> models;
    for (const auto& [uid, model] : _locationModels) models.push_back(model);
    return models;
  }

  Ref<ILocationModel> GetLocationModel(const std::string& uid) const override {
    Ref<ILocationModel> model = TryGetLocationModel(uid);
    if (!model) throw NotFoundError("The profile has no location " + uid);
    return model;
  }

  Ref<ILocationModel> TryGetLocationModel(const std::string& uid) const override {
    return GetValueOrDefault(_locationModels, uid);
  }

  Task<Ref<ILocationModel>> GetOrCreateLocationModel(std::string uid) override {
    if (const auto known = TryGetLocationModel(uid)) co_return known;
    const Ref<LocationModel> model = Create(uid);
    // The model enters the map only once its initialization has finished, so one that fails leaves
    // no entry behind and a later call starts afresh.
    co_await model->Initialize();
    _locationModels[uid] = model;
    co_return model;
  }

  Task<Ref<ILocationModel>> CreateFakeLocationModel(std::string uid) override {
    // Works on the same pipe as the stored locations. It is initialized here because OnInitialized
    // covers only the models in the map.
    const Ref<ILocationModel> model = New<BattlePassLocationModel>(std::move(uid), Pipe());
    co_await model->Initialize();
    co_return model;
  }

  bool TryRemove(const std::string& uid) override {
    // An empty uid would name every location.
    if (uid.empty()) return false;
    // Whoever still holds the model sees it turn invalid before its values go. The result speaks
    // for the stored values alone: it does not tell whether there was a model.
    if (const auto model = PullOut(_locationModels, uid)) model->SetIsValid(false);
    return Pipe()->TryRemove(PathOf(uid));
  }

private:
  Task<> OnInitialized() override { return InitializeAll(LocationModels()); }
  void OnRelease() override { ReleaseAll(LocationModels()); }

  Ref<LocationModel> Create(const std::string& uid) const {
    return New<LocationModel>(uid, PathOf(uid), Cast<IMigrationPipe>(Pipe()));
  }

  OrderedMap<std::string, Ref<LocationModel>> _locationModels;
};

REGISTER_STATE_MODEL(LocationsModel, "locations");

}  // namespace Tidewell
