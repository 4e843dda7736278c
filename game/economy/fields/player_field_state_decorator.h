#pragma once

#include <vector>

#include "base/events/event.h"
#include "game/economy/fields/crop_consumable_config.h"
#include "game/location_items/decorators/player_state_decorator.h"

namespace Tidewell {

class Contract;
class FieldView;
class ITimeService;

// Shows a field whose state does not run, as on a visited farm or a field the lesson holds: the view, and the crop
// of its first contract growing by the clock and turning ripe at its time, with no server asked.
class PlayerFieldStateDecorator final : public BasePlayerStateDecorator {
public:
  Task<> Enter() override;
  void Exit() override;

private:
  TimeSpan TimeToReady() const;
  void OnFrame();

  Ref<ITimeService> _timeManager;
  Ref<Contract> _contract;
  Ref<FieldView> _view;
  std::vector<CropSkin> _skinNames;
  bool _isContractComplete = false;
  Subscription _frame;
};

class PlayerFieldStateDecoratorConfig final : public BaseStateDecoratorCreatorConfig<PlayerFieldStateDecorator> {
  STORED(PlayerFieldStateDecoratorConfig, Object);
};

}  // namespace Tidewell
