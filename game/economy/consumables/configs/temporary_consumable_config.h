/*
 * Answers both config interfaces from a uid, a kind and an icon given at construction, with
 * nothing read from content. One override of `GetItemConsumableKind` serves both interfaces.
 */
#pragma once

#include "game/economy/consumables/configs/item_config.h"

namespace Tidewell {

// Lets something without a consumable config, such as a decoration, be counted and given like one.
class TemporaryConsumableConfig final : public virtual IConsumableConfig, public virtual IItemConfig {
public:
  // The icon is null unless given, so `Icon()` may return a null reference.
  explicit TemporaryConsumableConfig(std::string uid, ItemConsumableKind kind = {}, Ref<Sprite> icon = nullptr)
      : _uid(std::move(uid)), _kind(kind), _icon(std::move(icon)) {}

  const std::string& Uid() const override { return _uid; }
  // Returned by reference, so the empty list has to be a member that lives as long as the config.
  const std::vector<Ref<ITrait>>& Traits() const override { return _noTraits; }
  const Ref<Sprite>& Icon() const override { return _icon; }
  ItemConsumableKind GetItemConsumableKind() const override { return _kind; }
  StorageKind GetStorageKind() const override { return {}; }
  bool AddToServerOfferRequest() const override { return false; }

private:
  std::string _uid;
  ItemConsumableKind _kind;
  Ref<Sprite> _icon;
  std::vector<Ref<ITrait>> _noTraits;
};

}  // namespace Tidewell
