#pragma once

#include <string>
#include <vector>

#include "base/stored/stored.h"

namespace Tidewell {

// Content that a player level opens: the catalogue's label that names it, and the level it needs.
class ILeveledResourcesItem : public virtual Object {
public:
  virtual int MinPlayerLevel() const = 0;
  virtual const std::string& LabelReference() const = 0;
};

class LeveledResourcesItem final : public ILeveledResourcesItem {
public:
  int MinPlayerLevel() const override { return _minPlayerLevel; }
  const std::string& LabelReference() const override { return _labelReference; }

  std::vector<std::string> Validate() const;

private:
  int _minPlayerLevel = 0;
  std::string _labelReference;  // The name of a label of the content catalogue.

  STORED(LeveledResourcesItem, Object, _minPlayerLevel, _labelReference);
};

}  // namespace Tidewell
