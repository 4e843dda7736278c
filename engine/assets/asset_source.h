#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/object/object.h"

namespace Tidewell {

struct AssetFile {
  std::string Path;  // Inside the content folder; its extension says how to read the bytes.
  std::string Bytes;
};

// Somewhere that asset files come from: a content folder, a bundle.
class IAssetSource : public virtual Object {
public:
  virtual bool Contains(const std::string& address) const = 0;
  virtual std::optional<AssetFile> Read(const std::string& address) const = 0;
  virtual std::vector<std::string> Addresses() const = 0;
};

// The address of a content file: its path without the extension and without the leading lower-case folders, which
// only sort files by feature. "economy/crops/Consumables/wheat.json" is "Consumables/wheat".
std::string AddressOfPath(std::string_view path);

// Serves the files below a folder. Two files with one address are a ContentError.
Ref<IAssetSource> OpenAssetFolder(const std::string& folder);

}  // namespace Tidewell
