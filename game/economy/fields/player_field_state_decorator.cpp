#include "game/economy/fields/player_field_state_decorator.h"

#include "game/economy/fields/field_state.h"

namespace Tidewell {

REGISTER_STORED(PlayerFieldStateDecoratorConfig);

Task<> PlayerFieldStateDecorator::Enter() {
  co_await BasePlayerStateDecorator::Enter();
  if (const auto field = As<FieldState>(GetRawSate())) field->ShowCropAtRest();
}

void PlayerFieldStateDecorator::Exit() {
  if (const auto field = As<FieldState>(GetRawSate())) field->StopCropAtRest();
  BasePlayerStateDecorator::Exit();
}

}  // namespace Tidewell
