#pragma once

#include <string>
#include <vector>

#include "game/core/configs/base_config.h"

namespace Tidewell {

class ItemConsumableConfig;

class RegattaTaskTraitElement {
public:
  const std::string& Type() const { return _type; }
  const std::vector<Ref<ItemConsumableConfig>>& ItemConsumableConfigs() const { return _itemConsumableConfigs; }

private:
  std::string _type;
  std::vector<Ref<ItemConsumableConfig>> _itemConsumableConfigs;  // Empty: all of the type.

  STORED_RECORD(_type, _itemConsumableConfigs);
};

// On an item's config: the regatta tasks the item serves, and the state it must be in to serve them.
class IRegattaTaskTrait : public ITrait {
public:
  virtual const std::string& State() const = 0;
  virtual const std::vector<RegattaTaskTraitElement>& RegattaTraits() const = 0;
  // Whether it serves a task of the type over that good; an empty type asks about the good for any type.
  virtual bool Contains(const std::string& type, const std::string& consumableUid) const = 0;
};

class RegattaTaskTrait final : public IRegattaTaskTrait {
public:
  const std::string& State() const override { return _state; }
  const std::vector<RegattaTaskTraitElement>& RegattaTraits() const override { return _regattaTraits; }
  bool Contains(const std::string& type, const std::string& consumableUid) const override;

private:
  std::string _state;  // Empty: any state.
  std::vector<RegattaTaskTraitElement> _regattaTraits;

  STORED(RegattaTaskTrait, Object, _state, _regattaTraits);
};

}  // namespace Tidewell
