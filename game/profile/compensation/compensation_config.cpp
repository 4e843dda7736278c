/*
 * Answers lookups by item uid over the configured compensation groups: the config asks its groups
 * in order, and each group searches its own items. A returned item pointer points into the group's
 * own vector, so it holds only while that group lives and its items stay unchanged.
 */
#include "game/profile/compensation/compensation_config.h"

#include <algorithm>

#include "game/profile/compensation/compensation_module.h"

namespace Tidewell {

std::vector<std::string> CompensationGroup::ItemsUids() const {
  std::vector<std::string> uids;
  for (const CompensationItem& item : _items) uids.push_back(item.Uid());
  return uids;
}

std::string CompensationGroup::Name() const { return _module ? _module->TypeName() : "CompensationGroup"; }

const CompensationItem* CompensationGroup::GetItem(std::string_view uid) const {
  const auto found = std::ranges::find(_items, uid, &CompensationItem::Uid);
  return found == _items.end() ? nullptr : &*found;
}

bool ICompensationConfig::Contains(std::string_view uid) const {
  return std::ranges::any_of(Groups(), [&](const auto& group) { return group->Contains(uid); });
}

// A uid listed in two groups resolves to the earlier one. The group comes back with the item so
// that the caller can hold on to what owns the pointer.
std::pair<const CompensationItem*, Ref<CompensationGroup>> ICompensationConfig::GetItem(std::string_view uid) const {
  for (const Ref<CompensationGroup>& group : Groups())
    if (const CompensationItem* item = group->GetItem(uid)) return {item, group};
  return {nullptr, nullptr};
}

class CompensationConfig final : public BaseConfig, public ICompensationConfig {
  const std::vector<Ref<CompensationGroup>>& Groups() const override { return _groups; }

  std::vector<Ref<CompensationGroup>> _groups;

  STORED(CompensationConfig, BaseConfig, _groups);
};

REGISTER_STORED(CompensationGroup);
REGISTER_STORED(CompensationConfig);

}  // namespace Tidewell
