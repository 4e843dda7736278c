#pragma once

#include <set>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/stored/asset_reference.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

struct AssetReferenceReplacement {
  AssetReference _defaultAssetReference;
  AssetReference _abTestAssetReference;

  STORED_RECORD(_defaultAssetReference, _abTestAssetReference);
};

// The assets that a cohort gets in place of the usual ones.
class IAbTestAssetReferenceReplacementConfig : public virtual IConfig {
public:
  // Holds for every load from now until the session ends.
  virtual Task<> ReplaceAssetReferences() const = 0;
};

class AbTestAssetReferenceReplacementConfig final : public BaseConfig, public IAbTestAssetReferenceReplacementConfig {
public:
  Task<> ReplaceAssetReferences() const override;

  std::vector<std::string> Validate() const;

private:
  std::vector<AssetReferenceReplacement> _assetReferenceReplacements;

  STORED(AbTestAssetReferenceReplacementConfig, BaseConfig, _assetReferenceReplacements);
};

struct AbTestsConsumablesContainer {
  bool Contains(const std::string& consumableUid) const { return Uids.contains(consumableUid); }

  std::set<std::string> Uids;
};

// The goods whose counts the offer and A/B servers are told.
class AbTestsConsumablesMapping final : public BaseConfig {
public:
  AbTestsConsumablesContainer CreateContainer() const { return {{_uids.begin(), _uids.end()}}; }

  std::vector<std::string> Validate() const;

private:
  std::vector<std::string> _uids;

  STORED(AbTestsConsumablesMapping, BaseConfig, _uids);
};

}  // namespace Tidewell
