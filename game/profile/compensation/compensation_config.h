#pragma once

#include "game/core/configs/base_config.h"
#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

class ICompensationModule;

// An item of the legacy client that is paid for instead of migrated.
struct CompensationItem {
  const std::string& Uid() const { return _uid; }
  const std::vector<ConsumableInfo>& Rewards() const { return _rewards; }

private:
  std::string _uid;
  std::vector<ConsumableInfo> _rewards;

  STORED_RECORD(_uid, _rewards);
};

// Items that are paid for together, by one module that shows what they bring.
class CompensationGroup final : public virtual Object {
public:
  const Ref<ICompensationModule>& Module() const { return _module; }
  // Paid once, with the first of the group's items that has rewards.
  const std::vector<ConsumableInfo>& Rewards() const { return _rewards; }
  std::vector<std::string> ItemsUids() const;
  // For people: the module's class.
  std::string Name() const;

  // Null when the group has no such item.
  const CompensationItem* GetItem(std::string_view uid) const;
  bool Contains(std::string_view uid) const { return GetItem(uid) != nullptr; }

private:
  Ref<ICompensationModule> _module;
  std::vector<ConsumableInfo> _rewards;
  std::vector<CompensationItem> _items;

  STORED(CompensationGroup, Object, _module, _rewards, _items);
};

// Loaded by the key "ICompensationConfig".
class ICompensationConfig : public virtual IConfig {
public:
  virtual const std::vector<Ref<CompensationGroup>>& Groups() const = 0;
  bool Contains(std::string_view uid) const;

  // The first group's item with that uid, and the group; nulls when no group has it.
  std::pair<const CompensationItem*, Ref<CompensationGroup>> GetItem(std::string_view uid) const;
};

}  // namespace Tidewell
