/*
 * Stores a location's starting goods, hands them out through ILocationFirstLaunchConfig and checks
 * them, gathering the problems of the whole list instead of stopping at the first.
 */
#include "game/economy/consumables/first_launch/location_first_launch_config.h"

#include "base/text/format.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"

namespace Tidewell {

class LocationFirstLaunchConfig final : public BaseConfig, public ILocationFirstLaunchConfig {
public:
  std::vector<Ref<IConsumableAttachment>> ConsumableAttachments() const override {
    // A vector of the concrete type does not convert to a vector of the interface, so a new one is
    // built entry by entry. The references still point to the same attachments.
    return {_consumables.begin(), _consumables.end()};
  }

  // Each starting good names what it gives and gives some of it: a null one would stop the first landing halfway.
  std::vector<std::string> Validate() const {
    std::vector<std::string> problems;
    for (size_t index = 0; index < _consumables.size(); ++index) {
      const auto& attachment = _consumables[index];
      if (!attachment) {
        problems.push_back(Format("_consumables[{}]: a starting good that is null gives nothing", index));
        // A null entry has nothing further to ask. Other entries go through both checks below, so
        // one without a config and with a count of 0 is reported twice under the same index.
        continue;
      }
      if (!attachment->GetConsumableConfig())
        problems.push_back(Format("_consumables[{}]._consumableConfig: a starting good needs its goods", index));
      if (attachment->Count() < 1)
        problems.push_back(Format("_consumables[{}]._count: a starting good gives at least 1", index));
    }
    return problems;
  }

private:
  std::vector<Ref<ConsumableAttachment>> _consumables;

  STORED(LocationFirstLaunchConfig, BaseConfig, _consumables);
};

REGISTER_CHECKED_STORED(LocationFirstLaunchConfig);

}  // namespace Tidewell
