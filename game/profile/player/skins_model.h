#pragma once

#include "game/profile/models/base_model.h"

namespace Tidewell {

// The skins that the player has chosen.
class ISkinsModel : public virtual IModel {
public:
  static constexpr int64_t ACTIVE_SELECTABLE_SKIN = -1;

  virtual void SetSkin(const std::string& uid) = 0;
  virtual void RemoveSkin(const std::string& uid) = 0;
  virtual std::optional<int64_t> GetSkinCount(const std::string& uid) const = 0;
};

}  // namespace Tidewell
