#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Tidewell {

// The read-only data that comes with the program: the bundles and catalogues it was built with.
struct BuiltInContent {
  // Mounts the folder's bundles, which is what the game starts from until a catalogue brings newer ones. A folder that
  // is no pack's is a ContentError.
  static void Open(const std::string& folder);

  static std::string PathOf(const std::string& file);

  // What Open read of the bundle at this path, so that a catalogue's load of the same file reads it no second time;
  // null for any other path.
  static std::shared_ptr<const std::string> BundleBytes(const std::string& path);

  // The text from which the game learns where its catalogues are.
  static const std::string& InitializationData();

  // The address of an asset that never waits for a catalogue; nothing for any other key.
  static std::optional<std::string> FindEarlyAsset(const std::string& key);
};

}  // namespace Tidewell
