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
  // The same over the bytes of a file that another bundle holds already.
  Bundle(std::shared_ptr<const std::string> bytes, uint32_t crc);

  const std::shared_ptr<const std::string>& Bytes() const { return _bytes; }

  bool Contains(const std::string& address) const override { return _entries.contains(address); }
  std::optional<AssetFile> Read(const std::string& address) const override;
  std::vector<std::string> Addresses() const override;

private:
  struct Entry {
    std::string Path;
    size_t Offset;
    size_t Size;
  };

  std::shared_ptr<const std::string> _bytes;
  std::unordered_map<std::string, Entry> _entries;  // By address: every asset loaded asks each mounted bundle.
};

}  // namespace Tidewell
