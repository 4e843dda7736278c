#pragma once

#include <optional>

#include "game/core/configs/base_config.h"

namespace Tidewell {

// One look that the player can choose for an item.
struct InGameSkinData {
  const std::string& Uid() const { return _uid; }
  const std::string& Type() const { return _type; }  // A label for the content's authors; the game reads none.
  const std::string& Group() const { return _group; }
  const std::string& TargetItem() const { return _targetItem; }
  const std::string& ConsumableId() const { return _consumableID; }
  const std::string& LocalizationId() const { return _localizationId; }
  const AssetReference& IconSkinReference() const { return _iconSkinReference; }

  std::vector<std::string> Validate() const;

private:
  std::string _uid;  // Also that of its assets in a registered SkinsConfig.
  std::string _type;
  std::string _group;  // The item config whose SkinTrait has the default looks of the whole family.
  std::string _targetItem;
  std::string _consumableID;  // It can be chosen while the player holds one.
  std::string _localizationId;
  AssetReference _iconSkinReference;

  STORED_RECORD(_uid, _type, _group, _targetItem, _consumableID, _localizationId, _iconSkinReference);
};

class InGameSkinsConfig final : public BaseConfig {
public:
  const std::vector<InGameSkinData>& GetInGameSkinData() const { return _inGameSkinData; }

  // The uid of the item that a skin dresses.
  std::optional<std::string> GetSkinTarget(const std::string& skinUid) const;

  std::vector<std::string> Validate() const;

private:
  std::vector<InGameSkinData> _inGameSkinData;

  STORED(InGameSkinsConfig, BaseConfig, _inGameSkinData);
};

}  // namespace Tidewell
