/*
 * Loads the version stamped on the build into an engine module and answers the queries from that
 * one copy. ParseFromString stands apart from it and is stricter than SemanticVersion::CreateFrom,
 * since it never yields a wildcard for bad text.
 */
#include "game/core/version/version_utility.h"

#include "base/stored/asset.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/assets/assets.h"
#include "engine/loop/engine.h"
#include "game/core/text/strings.h"

namespace Tidewell {

// The asset that stamps a build with its version.
struct BuildVersionConfig final : Asset {
  SemanticVersion _version;

  STORED(BuildVersionConfig, Object, _version);
};

REGISTER_STORED(BuildVersionConfig);

namespace {

struct VersionOfBuild final : EngineModule {
  SemanticVersion Version = Assets::Load<BuildVersionConfig>("version")->_version;
  // Members are initialised in the order they are declared, so this has to stay below Version.
  std::string FullText = Version.Full();  // Every request is tagged with it.
};

}  // namespace

const SemanticVersion& VersionUtility::GetSemanticVersion() { return Engine::Module<VersionOfBuild>().Version; }

std::string VersionUtility::CoreVersion() { return GetSemanticVersion().Core(); }

std::string VersionUtility::BuildVersion() { return std::to_string(GetSemanticVersion().Build()); }

const std::string& VersionUtility::FullVersion() { return Engine::Module<VersionOfBuild>().FullText; }

SemanticVersion VersionUtility::ParseFromString(std::string_view text) {
  const auto parts = Split(text, ".");
  if (parts.size() < 3) return SemanticVersion::Zero();
  const auto part = [&](size_t index) {
    // Only the fourth part can be missing here: "1.2.3" gets build 0, while "1.2.x" throws.
    const auto number = index < parts.size() ? ParseInt32(parts[index]) : 0;
    if (!number) throw FormatError(Format("'{}' is no version", text));
    return *number;
  };
  return {part(0), part(1), part(2), part(3)};
}

}  // namespace Tidewell
