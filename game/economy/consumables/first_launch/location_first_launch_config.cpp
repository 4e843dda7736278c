#include "game/economy/consumables/first_launch/location_first_launch_config.h"

#include "game/economy/consumables/attachments/consumable_attachment.h"

namespace Tidewell {

class LocationFirstLaunchConfig final : public BaseConfig, public ILocationFirstLaunchConfig {
  std::vector<Ref<IConsumableAttachment>> ConsumableAttachments() const override {
    return {_consumables.begin(), _consumables.end()};
  }

  std::vector<Ref<ConsumableAttachment>> _consumables;

  STORED(LocationFirstLaunchConfig, BaseConfig, _consumables);
};

REGISTER_STORED(LocationFirstLaunchConfig);

}  // namespace Tidewell
