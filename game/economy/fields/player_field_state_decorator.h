#pragma once

#include "game/location_items/decorators/player_state_decorator.h"

namespace Tidewell {

// Shows a field whose state does not run: the view, and the crop of its first contract growing or ripe.
class PlayerFieldStateDecorator final : public BasePlayerStateDecorator {
public:
  Task<> Enter() override;
  void Exit() override;
};

class PlayerFieldStateDecoratorConfig final : public BaseStateDecoratorCreatorConfig<PlayerFieldStateDecorator> {
  STORED(PlayerFieldStateDecoratorConfig, Object);
};

}  // namespace Tidewell
