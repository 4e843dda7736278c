/*
 * Stores the level-up rewards still owed, their sources and the levels not yet shown, each under
 * its own key of the model. Rewards are handled by a nested collection model on the same pipe,
 * while the two lists are read and written whole.
 */
#include "game/profile/player/custom_model.h"

#include <algorithm>
#include <vector>

#include "game/profile/models/nested_models.h"
#include "game/profile/player/consumables_collection_model.h"

namespace Tidewell {

class CustomModel final : public BaseModel, public ICustomModel {
public:
  using BaseModel::BaseModel;

  static constexpr char ON_START_LEVELUP_DROP_KEY[] = "onStartLevelupDrop";
  static constexpr char LEVELS_UNSEEN_KEY[] = "levelsUnseen";
  static constexpr char ON_START_LEVELUP_DROP_FROM_KEY[] = "onStartLevelupDropFrom";

  // A new model each time, so its cache lasts as long as the caller keeps it.
  Ref<IConsumablesCollectionModel> Rewards() const override {
    return New<ConsumablesCollectionModel>(PathOf(ON_START_LEVELUP_DROP_KEY), Pipe());
  }

  Json RewardSources() const override {
    Json sources = Read<Json>(ON_START_LEVELUP_DROP_FROM_KEY);
    // Whatever is stored here but is no array reads as an empty list, so callers can walk the
    // answer unchecked.
    return sources.IsArray() ? sources : Json::Array();
  }

  void SetRewardSources(const Json& sources) override {
    // An empty list is not stored: it removes the key, and only if the key is there.
    if (sources.IsArray() && !sources.Items().empty())
      Write(ON_START_LEVELUP_DROP_FROM_KEY, sources);
    else if (Pipe()->IsPathExist(PathOf(ON_START_LEVELUP_DROP_FROM_KEY)))
      Pipe()->Remove(PathOf(ON_START_LEVELUP_DROP_FROM_KEY));
  }

  std::vector<int> LevelsUnseen() const override { return Read<std::vector<int>>(LEVELS_UNSEEN_KEY); }

  void AddLevelUnseen(int level) override {
    std::vector<int> levels = LevelsUnseen();
    // A level already listed keeps its place, and nothing is written.
    if (std::ranges::find(levels, level) != levels.end()) return;
    levels.push_back(level);
    Write(LEVELS_UNSEEN_KEY, levels);
  }

  void RemoveLevelUnseen(int level) override {
    std::vector<int> levels = LevelsUnseen();
    if (std::erase(levels, level) == 0) return;
    // Removing 5 from [5, 6] writes [6]; removing 6 from [6] deletes the key instead of leaving an
    // empty array.
    if (levels.empty())
      Pipe()->Remove(PathOf(LEVELS_UNSEEN_KEY));
    else
      Write(LEVELS_UNSEEN_KEY, levels);
  }
};

REGISTER_STATE_MODEL(CustomModel, "custom");

}  // namespace Tidewell
