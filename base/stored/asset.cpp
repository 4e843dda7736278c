/*
 * Derives an asset's id and its name from its address.
 */
#include "base/stored/asset.h"

#include "base/bytes/digest.h"
#include "base/stored/asset_reference.h"

namespace Tidewell {

std::string AssetIdOf(std::string_view address) { return Md5Hex(address); }

void Asset::SetAddress(std::string address) {
  // With no slash, npos + 1 wraps to 0 and the whole address is the name.
  _name = address.substr(address.rfind('/') + 1);
  _address = std::move(address);
}

}  // namespace Tidewell
