#pragma once

#include <optional>
#include <string>

#include "base/object/ref.h"

namespace Tidewell {

class Bundle;

// The read-only data that comes with the program: the bundles and catalogues it was built with.
struct BuiltInContent {
  // Mounts the folder's bundles, which is what the game starts from until a catalogue brings newer ones. A folder that
  // is no pack's is a ContentError.
  static void Open(const std::string& folder);

  static std::string PathOf(const std::string& file);

  // The bundle at this path as Open read it, so that a catalogue's load of the same file reads it no second time;
  // null for any other path.
  static Ref<Bundle> FindBundle(const std::string& path);

  // The text from which the game learns where its catalogues are.
  static const std::string& InitializationData();

  // The address of an asset that never waits for a catalogue; nothing for any other key.
  static std::optional<std::string> FindEarlyAsset(const std::string& key);
};

}  // namespace Tidewell
