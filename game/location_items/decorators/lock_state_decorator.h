#pragma once

#include "base/stored/stored.h"
#include "game/location_items/decorators/state_decorator.h"

namespace Tidewell {

// Holds a state back, with its view deaf to input, until another item has been removed.
class LockStateDecoratorConfig final : public IDecoratorConfig {
public:
  explicit LockStateDecoratorConfig(uint32_t parentItemId = 0) : _parentItemId(parentItemId) {}

  uint32_t ParentItemId() const { return _parentItemId; }
  Ref<IState> Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) override;

private:
  uint32_t _parentItemId;

  STORED(LockStateDecoratorConfig, Object, _parentItemId);
};

}  // namespace Tidewell
