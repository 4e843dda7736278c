#pragma once

#include <string>
#include <string_view>

namespace Tidewell {

// The 32-digit id of the asset at an address.
std::string AssetIdOf(std::string_view address);

// Names an asset that is loaded only when it is asked for. In content it is the asset's address.
class AssetReference {
public:
  AssetReference() = default;
  explicit AssetReference(std::string guid) : _guid(std::move(guid)) {}

  static AssetReference FromAddress(std::string_view address) { return AssetReference(AssetIdOf(address)); }

  const std::string& AssetGuid() const { return _guid; }
  bool IsSet() const { return !_guid.empty(); }

  bool operator==(const AssetReference&) const = default;

private:
  std::string _guid;
};

}  // namespace Tidewell
