#include "game/profile/compensation/compensation_config.h"

#include <algorithm>

namespace Tidewell {

const CompensationItem* CompensationGroup::GetItem(std::string_view uid) const {
  const auto found = std::ranges::find(_items, uid, &CompensationItem::Uid);
  return found == _items.end() ? nullptr : &*found;
}

bool ICompensationConfig::Contains(std::string_view uid) const {
  return std::ranges::any_of(Groups(), [&](const auto& group) { return group->Contains(uid); });
}

class CompensationConfig final : public BaseConfig, public ICompensationConfig {
  const std::vector<Ref<CompensationGroup>>& Groups() const override { return _groups; }

  std::vector<Ref<CompensationGroup>> _groups;

  STORED(CompensationConfig, BaseConfig, _groups);
};

REGISTER_STORED(CompensationGroup);
REGISTER_STORED(CompensationConfig);

}  // namespace Tidewell
