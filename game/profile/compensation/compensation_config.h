#pragma once

#include "game/core/configs/base_config.h"

namespace Tidewell {

// An item of the legacy client that is paid for instead of migrated.
struct CompensationItem {
  const std::string& Uid() const { return _uid; }

private:
  std::string _uid;

  STORED_RECORD(_uid);
};

// Items that are paid for together.
class CompensationGroup final : public virtual Object {
public:
  // Null when the group has no such item.
  const CompensationItem* GetItem(std::string_view uid) const;
  bool Contains(std::string_view uid) const { return GetItem(uid) != nullptr; }

private:
  std::vector<CompensationItem> _items;

  STORED(CompensationGroup, Object, _items);
};

class ICompensationConfig : public virtual IConfig {
public:
  virtual const std::vector<Ref<CompensationGroup>>& Groups() const = 0;
  bool Contains(std::string_view uid) const;
};

}  // namespace Tidewell
