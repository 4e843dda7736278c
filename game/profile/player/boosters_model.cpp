/*
 * Keeps the running boosters as one map from kind to effect, stored at the model's own path. Every
 * method goes through that single property and hands it the model's pipe, so setting, reading and
 * removing a kind all meet in the same place.
 */
#include "game/profile/player/boosters_model.h"

#include "base/containers/ordered_map.h"
#include "game/profile/models/model_property.h"
#include "game/profile/models/nested_models.h"

namespace Tidewell {

class BoostersModel final : public BaseModel, public IBoostersModel {
public:
  using BaseModel::BaseModel;

  void SetBooster(const std::string& kind, const BoosterEffect& effect) override {
    _effects.AddValue(Pipe(), kind, effect);
  }
  std::optional<BoosterEffect> GetBooster(const std::string& kind) const override {
    return _effects.GetEntry(Pipe(), kind);
  }
  void RemoveBooster(const std::string& kind) override { _effects.RemoveValue(Pipe(), kind); }

  std::vector<Entry> GetCurrentEffects() const override {
    std::vector<Entry> entries;
    for (const auto& [kind, effect] : *_effects.GetValue(Pipe())) entries.push_back({kind, effect});
    return entries;
  }

private:
  // Mutable because the const getters read through it too.
  mutable ModelProperty<OrderedMap<std::string, BoosterEffect>> _effects{ModelPath()};
};

REGISTER_STATE_MODEL(BoostersModel, "boosters");

}  // namespace Tidewell
