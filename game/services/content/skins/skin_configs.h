/*
 * Describes skins on two levels, so that a list of skins holds references and not the replaced
 * assets themselves. A SkinsConfig lists SkinInfo entries, each pointing to a SkinAssetsConfig by
 * reference; that config holds groups, and each group holds pairs of an original asset and its
 * replacement. Readers get const references into the configs, which are valid only while the
 * config lives.
 */
#pragma once

#include "game/core/configs/asset_uid.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

// GetAssets reports both sides of the pair, each only when its reference is valid.
struct SkinAssetElement {
  const AssetReference& OriginAssetReference() const { return _originAssetReference; }
  const AssetReference& TargetAssetReference() const { return _targetAssetReference; }

private:
  AssetReference _originAssetReference;
  AssetReference _targetAssetReference;

  STORED_RECORD(_originAssetReference, _targetAssetReference);
};

struct SkinAssetsGroup {
  const std::string& Name() const { return _name; }
  const std::vector<SkinAssetElement>& Elements() const { return _elements; }

private:
  std::string _name;
  std::vector<SkinAssetElement> _elements;

  STORED_RECORD(_name, _elements);
};

// The assets that one skin replaces, and with what.
class SkinAssetsConfig final : public BaseConfig, public IAssetsHolder {
public:
  const std::vector<SkinAssetsGroup>& AssetsGroups() const { return _assetsGroups; }
  std::vector<AssetUid> GetAssets() const override;

private:
  std::string _name;
  std::vector<SkinAssetsGroup> _assetsGroups;

  STORED(SkinAssetsConfig, BaseConfig, _name, _assetsGroups);
};

// SkinsConfig::GetAssets skips an entry whose reference is invalid, while Skins still returns it.
struct SkinInfo {
  const std::string& Uid() const { return _uid; }
  const AssetReference& ConfigReference() const { return _configReference; }

private:
  std::string _uid;
  AssetReference _configReference;  // A SkinAssetsConfig.

  STORED_RECORD(_uid, _configReference);
};

class ISkinsConfig : public virtual Object {
public:
  virtual const std::vector<SkinInfo>& Skins() const = 0;
};

// Skins that are registered together, such as those of one location.
class SkinsConfig final : public BaseConfig, public ISkinsConfig, public IAssetsHolder {
public:
  const std::vector<SkinInfo>& Skins() const override { return _skins; }
  std::vector<AssetUid> GetAssets() const override;

private:
  std::vector<SkinInfo> _skins;

  STORED(SkinsConfig, BaseConfig, _skins);
};

}  // namespace Tidewell
