#pragma once

#include <string>
#include <vector>

#include "base/stored/asset_reference.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

class IUiElementHandler;

// Orders the popups of one group; the last is on top.
class IGroupComparer : public virtual Object {
public:
  virtual bool IsBefore(const IUiElementHandler& first, const IUiElementHandler& second) const = 0;
};

// By age: the newest on top or, without `_ascendingOrder`, the oldest.
class DefaultGroupComparer final : public IGroupComparer {
public:
  bool IsBefore(const IUiElementHandler& first, const IUiElementHandler& second) const override;

private:
  bool _ascendingOrder = true;

  STORED(DefaultGroupComparer, Object, _ascendingOrder);
};

// A rank of popups. Its sub-groups rank above it, and below its next sibling.
class UiElementGroup final : public virtual Object {
public:
  const std::string& Uid() const { return _uid; }
  const std::vector<Ref<UiElementGroup>>& SubGroups() const { return _subGroups; }
  const Ref<IGroupComparer>& Comparer() const { return _groupComparer; }

private:
  std::string _uid;
  std::vector<Ref<UiElementGroup>> _subGroups;
  Ref<IGroupComparer> _groupComparer;

  STORED(UiElementGroup, Object, _uid, _subGroups, _groupComparer);
};

class IUiElementsConfig : public virtual IConfig {
public:
  // Lowest first.
  virtual const std::vector<Ref<UiElementGroup>>& RootGroups() const = 0;
  virtual const std::string& DefaultGroupUid() const = 0;
  virtual const AssetReference& VeilTemplateReference() const = 0;
};

// The order of popups, and the veil behind them.
class UiElementsConfig final : public BaseConfig, public IUiElementsConfig {
public:
  const std::vector<Ref<UiElementGroup>>& RootGroups() const override { return _rootGroups; }
  const std::string& DefaultGroupUid() const override { return _defaultGroup; }
  const AssetReference& VeilTemplateReference() const override { return _veilTemplateReference; }

  std::vector<std::string> Validate() const;

private:
  AssetReference _veilTemplateReference;
  std::vector<Ref<UiElementGroup>> _rootGroups;
  std::string _defaultGroup;

  STORED(UiElementsConfig, BaseConfig, _veilTemplateReference, _rootGroups, _defaultGroup);
};

}  // namespace Tidewell
