#pragma once

#include "game/core/configs/base_config.h"
#include "game/narrative/nodes/base_condition.h"

namespace Tidewell {

class BaseLocationItemConfig;
class ConsumableConfig;

// A condition that is about items, and can say which.
class ISearchLocationItemInfo : public virtual Object {
public:
  virtual std::vector<Ref<BaseLocationItemConfig>> LocationItemsConfigs() const = 0;
  virtual std::vector<std::string> LocationItemsStates() const = 0;  // Empty for any.
};

// One answer that the lens can give, while its condition holds.
class BaseToolSearchNode : public virtual Object {
public:
  const Ref<ICondition>& SearchCondition() const { return _searchCondition; }
  virtual bool TryRunAction() const { return false; }
  virtual Ref<ISearchLocationItemInfo> TryGetLocationItemInfo() const { return nullptr; }

  std::vector<std::string> Validate() const;

private:
  Ref<ICondition> _searchCondition;

  STORED(BaseToolSearchNode, Object, _searchCondition);
};

struct ToolConsumable {
  Ref<ConsumableConfig> _consumable;
  std::vector<Ref<BaseToolSearchNode>> _searchNode;  // The first that holds counts.

  std::vector<std::string> Validate() const;

  STORED_RECORD(_consumable, _searchNode);
};

class IToolSearchConfig : public virtual Object {
public:
  // Null when the consumable has no entry, or none of its nodes holds.
  virtual Task<Ref<BaseToolSearchNode>> TryGetToolSearchInfo(Ref<ConsumableConfig> config) const = 0;
};

}  // namespace Tidewell
