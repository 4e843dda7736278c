/*
 * Packs files into one string and reads them back by offset. The constructor checks the text, then
 * walks the index and adds up the sizes to learn where each file's bytes start; Read cuts a copy
 * out of them. Bytes and entries never change once built, which is why one bundle can share them
 * with another.
 */
#include "engine/content/bundle.h"

#include <algorithm>

#include "base/bytes/digest.h"
#include "base/bytes/files.h"
#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/text/text.h"

namespace Tidewell {
namespace {

constexpr std::string_view BundleSignature = "Tidewell bundle 1\n";

}  // namespace

std::string Bundle::Pack(const std::vector<AssetFile>& files) {
  Json index = Json::Object();
  for (const AssetFile& file : files) index.Set(file.Path, file.Bytes.size());
  std::string bytes = std::string(BundleSignature) + index.ToText() + "\n";
  // The index holds sizes but no offsets, so the bytes must follow in the order in which its
  // members are read back.
  for (const AssetFile& file : files) bytes += file.Bytes;
  return bytes;
}

namespace {

void CheckCrc(std::string_view bytes, uint32_t crc) {
  if (crc != 0 && Crc32(bytes) != crc) throw FormatError("The bundle has the wrong CRC");
}

}  // namespace

Bundle::Bundle(std::string bytes, uint32_t crc) : _bytes(std::make_shared<const std::string>(std::move(bytes))) {
  const std::string_view all = *_bytes;
  // The CRC covers the whole text, signature and index included, and is checked before anything is
  // parsed.
  CheckCrc(all, crc);
  // The search starts behind the signature, whose own line break would otherwise be taken for the
  // end of the index.
  const size_t indexEnd = all.find('\n', BundleSignature.size());
  if (!all.starts_with(BundleSignature) || indexEnd == std::string::npos) throw FormatError("This is no bundle");

  const Json index = Json::Parse(all.substr(0, indexEnd).substr(BundleSignature.size()));
  auto entries = std::make_shared<Entries>();
  // The signature has 18 characters. If the index is {"a":3,"b":2}, with 13, its line break is at
  // 31, so a starts at 32 and b at 35.
  size_t offset = indexEnd + 1;
  for (const auto& [path, sizeJson] : index.Members()) {
    const auto size = sizeJson.As<size_t>();
    if (!IsSafeRelativePath(path)) throw FormatError("The bundle has an entry with an unsafe name");
    // Compared by subtraction, since offset + size could wrap around for a huge size. The
    // difference cannot: offset never passes the end, as every earlier entry met this check.
    if (size > all.size() - offset) throw FormatError("The bundle is cut off");
    (*entries)[AddressOfPath(path)] = {path, offset, size};
    offset += size;
  }
  _entries = std::move(entries);
}

Bundle::Bundle(const Bundle& same, uint32_t crc) : _bytes(same._bytes), _entries(same._entries) {
  CheckCrc(*_bytes, crc);
}

std::optional<AssetFile> Bundle::Read(const std::string& address) const {
  const auto found = _entries->find(address);
  if (found == _entries->end()) return std::nullopt;
  const Entry& entry = found->second;
  return AssetFile{entry.Path, _bytes->substr(entry.Offset, entry.Size)};
}

std::vector<std::string> Bundle::Addresses() const {
  std::vector<std::string> addresses;
  for (const auto& [address, entry] : *_entries) addresses.push_back(address);
  // The entries lie in a hash map, so without sorting the order would be arbitrary.
  std::ranges::sort(addresses);
  return addresses;
}

}  // namespace Tidewell
