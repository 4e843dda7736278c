#pragma once

#include <memory>
#include <unordered_map>

#include "engine/assets/asset_source.h"

namespace Tidewell {

// Content files in one piece: a signature line, a JSON line that lists each file's path and size, and then their bytes.
class Bundle final : public IAssetSource {
public:
  static std::string Pack(const std::vector<AssetFile>& files);

  // A damaged bundle is a FormatError, and so is one that does not have the CRC, unless that is 0.
  explicit Bundle(std::string bytes, uint32_t crc = 0);
  // Another bundle of the same file, which shares what that one has read; only the CRC is checked again.
  Bundle(const Bundle& same, uint32_t crc);

  bool Contains(const std::string& address) const override { return _entries->contains(address); }
  std::optional<AssetFile> Read(const std::string& address) const override;
  std::vector<std::string> Addresses() const override;

private:
  struct Entry {
    std::string Path;
    size_t Offset;
    size_t Size;
  };

  using Entries = std::unordered_map<std::string, Entry>;  // By address: every asset loaded asks each mounted bundle.

  std::shared_ptr<const std::string> _bytes;
  std::shared_ptr<const Entries> _entries;
};

}  // namespace Tidewell
