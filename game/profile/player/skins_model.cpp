/*
 * Stores each chosen skin as an entry of its own under the model's path, and removing the skin
 * removes that entry.
 */
#include "game/profile/player/skins_model.h"

#include "game/profile/models/nested_models.h"

namespace Tidewell {

class SkinsModel final : public BaseModel, public ISkinsModel {
public:
  using BaseModel::BaseModel;

  void SetSkin(const std::string& uid) override { Write(uid, ACTIVE_SELECTABLE_SKIN); }
  void RemoveSkin(const std::string& uid) override { Pipe()->Remove(PathOf(uid)); }
  std::optional<int64_t> GetSkinCount(const std::string& uid) const override {
    // A skin written by SetSkin reads back as -1, which is a mark and not an amount.
    return Pipe()->TryRead<int64_t>(PathOf(uid));
  }
};

REGISTER_STATE_MODEL(SkinsModel, "skins");

}  // namespace Tidewell
