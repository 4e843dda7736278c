#pragma once

#include "game/profile/locations/location_model.h"

namespace Tidewell {

// The location model of a season's map. The map keeps only its quests in the player's state, under
// "battlepass_temp_quests"; every other value of the location, and every model below it but the quests, lives in a
// document of its own that is dropped with the model.
class BattlePassLocationModel final : public ILocationModel {
public:
  static constexpr char BATTLEPASS_PATH[] = "battlepass_temp_quests";
  static constexpr char FAKE_PATH[] = "fake";

  BattlePassLocationModel(std::string uid, Ref<IPipe> pipe);

  // The map has no length of its own: reading one is an error and answers nothing, and a write is ignored.
  TimeSpan Duration() const override;
  void SetDuration(std::optional<TimeSpan> duration) override;

  ModelList CreateNestedModels() override;
  Task<Ref<ILocationItemsModel>> GetLocationItemsModel() override { co_return nullptr; }
  Task<Ref<IRemovedLocationItemsModel>> GetRemovedLocationItemsModel() override { co_return nullptr; }
  Ref<ILocationItemsModel> TryGetLocationItemsModel() const override { return nullptr; }
  Ref<IRemovedLocationItemsModel> TryGetRemovedLocationItemsModel() const override { return nullptr; }
  void Close(LocationState) override {}
  void Clear() override {}

  // The stored quests of the map.
  Json Quests() const;
  void SetQuests(const Json& quests);

private:
  Ref<IPipe> _statePipe;
};

}  // namespace Tidewell
