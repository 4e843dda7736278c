/*
 * Turns a node's key and its parent's stored path into the node's own stored path. The parent's
 * path arrives as a function, so a matcher that doesn't need it never pays for working it out, and
 * a table of matchers simply hands both arguments on to the one it finds.
 */
#include "game/profile/migration/structure/path_matchers.h"

#include "game/profile/migration/structure/multiple_migration_paths_config.h"

namespace Tidewell {
namespace {

std::optional<std::string> BelowParent(const IPathMatcher::PathGetter& parentPath, const std::string& key) {
  // A parent without a stored path leaves its children without one; otherwise parent "a.b" and key
  // "c" give "a.b.c".
  return parentPath().transform([&](const std::string& parent) { return parent + "." + key; });
}

}  // namespace

std::optional<std::string> InheritancePathMatcher::TryGetPath(const std::string& nodeKey,
                                                              const PathGetter& parentPath) const {
  return BelowParent(parentPath, nodeKey);
}

std::optional<std::string> KeyOverridingPathMatcher::TryGetPath(const std::string&,
                                                                const PathGetter& parentPath) const {
  return BelowParent(parentPath, _overrideKey);
}

std::optional<std::string> MultiplePathMatcher::TryGetPath(const std::string& nodeKey,
                                                           const PathGetter& parentPath) const {
  const auto matcher = _multipleMigrationPathsConfig->TryGetPathMatcher(nodeKey);
  // A key with neither its own pair nor the abstract one has no stored path.
  return matcher ? matcher->TryGetPath(nodeKey, parentPath) : std::nullopt;
}

REGISTER_STORED(DefaultPathMatcher);
REGISTER_STORED(InheritancePathMatcher);
REGISTER_STORED(KeyOverridingPathMatcher);
REGISTER_STORED(MultiplePathMatcher);

}  // namespace Tidewell
