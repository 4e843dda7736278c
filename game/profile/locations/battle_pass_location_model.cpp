#include "game/profile/locations/battle_pass_location_model.h"

#include "game/core/log/log.h"
#include "game/profile/items/location_items_model.h"
#include "game/profile/items/removed_location_items_model.h"
#include "game/profile/models/nested_models.h"
#include "game/profile/pipes/json_pipe.h"

namespace Tidewell {

BattlePassLocationModel::BattlePassLocationModel(std::string uid, Ref<IPipe> pipe)
    : ILocationModel(std::move(uid), FAKE_PATH, New<JsonPipe>()), _statePipe(std::move(pipe)) {}

TimeSpan BattlePassLocationModel::Duration() const {
  Log::Error("BattlePassLocationModel: the battle pass map has no duration.");
  return {};
}

void BattlePassLocationModel::SetDuration(std::optional<TimeSpan>) {
  Log::Error("BattlePassLocationModel: the battle pass map takes no duration.");
}

Json BattlePassLocationModel::Quests() const {
  return _statePipe->Read<Json>(std::string(BATTLEPASS_PATH) + ".quests", Json::Object());
}

void BattlePassLocationModel::SetQuests(const Json& quests) {
  _statePipe->Write(std::string(BATTLEPASS_PATH) + ".quests", quests);
}

// Each call makes a new set: the quests over the player's state, everything else over the model's own document.
ModelList BattlePassLocationModel::CreateNestedModels() {
  // The map has no items of its own, but what runs on every map asks for its records.
  ModelList models{New<LocationItemsModel>(Uid(), std::string(FAKE_PATH) + ".location_items", Pipe()),
                   New<RemovedLocationItemsModel>(Uid(), std::string(FAKE_PATH) + ".removed_location_items", Pipe())};
  for (const std::string& key : NestedModels::OfLocation().Keys()) {
    const bool quests = key == "quests";
    if (auto model = NestedModels::OfLocation().CreateOne(
            key, quests ? std::string(BATTLEPASS_PATH) + ".quests" : std::string(FAKE_PATH) + "." + key,
            quests ? _statePipe : Pipe()))
      models.push_back(std::move(model));
  }
  return models;
}

}  // namespace Tidewell
