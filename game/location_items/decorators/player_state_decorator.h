#pragma once

#include "game/location_items/decorators/state_decorator_config.h"

namespace Tidewell {

// For the items of a visited player: the view shows and cannot be dragged, and the state is never entered.
class BasePlayerStateDecorator : public BaseStateDecorator<StateDecoratorConfig> {
public:
  Task<> Enter() override;
  void Exit() override { SetViewDraggable(true); }

private:
  void SetViewDraggable(bool isDraggable) const;
};

class PlayerDefaultStateDecorator final : public BasePlayerStateDecorator {};

class PlayerDefaultStateDecoratorConfig final : public BaseStateDecoratorCreatorConfig<PlayerDefaultStateDecorator> {
  STORED(PlayerDefaultStateDecoratorConfig, Object);
};

}  // namespace Tidewell
