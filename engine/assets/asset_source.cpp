/*
 * Finds the files below a folder once, when it is opened, and serves them by address from then on.
 * A file added later is not seen, and one that has gone since reads as nothing, just like an
 * unknown address.
 */
#include "engine/assets/asset_source.h"

#include <filesystem>
#include <map>

#include "base/bytes/files.h"
#include "base/stored/stored_reader.h"
#include "base/text/format.h"

namespace Tidewell {
namespace {

class FolderSource final : public IAssetSource {
public:
  explicit FolderSource(std::string folder) : _folder(std::move(folder)) {
    if (!std::filesystem::is_directory(_folder)) throw ContentError(Format("{}: there is no such folder", _folder));
    // Names that start with a dot are left out, so hidden files take no address.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_folder))
      if (entry.is_regular_file() && !entry.path().filename().string().starts_with('.'))
        Add(entry.path().lexically_relative(_folder));
  }

  bool Contains(const std::string& address) const override { return _paths.contains(address); }

  std::optional<AssetFile> Read(const std::string& address) const override {
    const auto found = _paths.find(address);
    auto bytes = found == _paths.end() ? std::nullopt : ReadFile(_folder + "/" + found->second);
    return bytes ? std::optional(AssetFile{found->second, std::move(*bytes)}) : std::nullopt;
  }

  std::vector<std::string> Addresses() const override {
    std::vector<std::string> addresses;
    for (const auto& [address, path] : _paths) addresses.push_back(address);
    return addresses;
  }

private:
  void Add(const std::string& path) {
    const auto [entry, isNew] = _paths.emplace(AddressOfPath(path), path);
    if (!isNew) throw ContentError(Format("{}: {} has the same address, {}", path, entry->second, entry->first));
  }

  std::string _folder;
  std::map<std::string, std::string> _paths;
};

}  // namespace

// Folders are dropped only up to the first that does not start with a lower-case letter:
// "ui/Fonts/body/a.ttf" becomes "Fonts/body/a". The file name itself is never dropped, as the loop
// needs a slash.
std::string AddressOfPath(std::string_view path) {
  while (path.contains('/') && path.front() >= 'a' && path.front() <= 'z') path.remove_prefix(path.find('/') + 1);
  // The extension, as a file system path has it: from the name's last dot, unless that is its first letter.
  const size_t name = path.rfind('/') + 1;
  const size_t dot = path.rfind('.');
  // The dot must lie inside the file name: "A.b/c" and ".rc" stay whole, while "a.tar.gz" loses
  // only ".gz".
  if (dot != std::string_view::npos && dot > name && path.substr(name) != "..") path = path.substr(0, dot);
  return std::string(path);
}

Ref<IAssetSource> OpenAssetFolder(const std::string& folder) { return New<FolderSource>(folder); }

}  // namespace Tidewell
