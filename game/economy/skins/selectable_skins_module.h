#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/stored/asset_reference.h"
#include "game/core/providers/logic_module.h"

namespace Tidewell {

// A skin as it stands when it is asked for. A chosen one stays on even when its consumable has gone.
struct SelectableSkin {
  std::string Uid;
  std::string ConsumableUid;
  std::string Item;
  std::string Group;
  AssetReference IconReference;
  std::string LocalizationId;
  bool Available = false;
  bool Active = false;
};

// Keeps the look that the player has chosen for each item, and switches the stored choices on as it starts.
class SelectableSkinsModule final : public BaseLogicModule {
public:
  using SkinTest = std::function<bool(const SelectableSkin&)>;

  // Takes a skin's uid, or an item's for its default look. Any other is a NotFoundError.
  Task<> SetSkin(std::string uid);

  // The item's first skin, whether or not it is available.
  std::optional<SelectableSkin> TryGetSkin(const std::string& itemUid) const;

  // In the order of the config.
  std::vector<SelectableSkin> GetOverrideSkins(const SkinTest& test = nullptr) const;
  std::vector<std::string> ActiveSkinUids() const;

private:
  Task<> OnInitialize() override;
  void OnRelease() override { _selectableSkins.clear(); }

  std::vector<SelectableSkin> _selectableSkins;
};

}  // namespace Tidewell
