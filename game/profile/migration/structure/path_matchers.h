#pragma once

#include <functional>
#include <optional>

#include "base/stored/stored.h"

namespace Tidewell {

class MultipleMigrationPathsConfig;

// Says where the stored layout keeps one step of a path.
class IPathMatcher : public virtual Object {
public:
  // The stored path of the parent, worked out only when it is asked for.
  using PathGetter = std::function<std::optional<std::string>()>;

  virtual std::optional<std::string> TryGetPath(const std::string& nodeKey, const PathGetter& parentPath) const = 0;
};

// At a fixed path, whatever the parent.
class DefaultPathMatcher final : public IPathMatcher {
public:
  std::optional<std::string> TryGetPath(const std::string&, const PathGetter&) const override { return _migratedPath; }

private:
  std::string _migratedPath;

  STORED(DefaultPathMatcher, Object, _migratedPath);
};

// Under its own key, wherever the parent is.
class InheritancePathMatcher final : public IPathMatcher {
public:
  std::optional<std::string> TryGetPath(const std::string& nodeKey, const PathGetter& parentPath) const override;

  STORED(InheritancePathMatcher, Object);
};

// Under another key, wherever the parent is.
class KeyOverridingPathMatcher final : public IPathMatcher {
public:
  const std::string& Key() const { return _overrideKey; }
  std::optional<std::string> TryGetPath(const std::string& nodeKey, const PathGetter& parentPath) const override;

private:
  std::string _overrideKey;

  STORED(KeyOverridingPathMatcher, Object, _overrideKey);
};

// As the matcher says that a table has for the key.
class MultiplePathMatcher final : public IPathMatcher {
public:
  std::optional<std::string> TryGetPath(const std::string& nodeKey, const PathGetter& parentPath) const override;

private:
  Ref<MultipleMigrationPathsConfig> _multipleMigrationPathsConfig;

  STORED(MultiplePathMatcher, Object, _multipleMigrationPathsConfig);
};

}  // namespace Tidewell
