/*
 * Parses, prints, matches and orders version numbers. CreateFrom marks an unreadable part as a
 * wildcard, which IsMatch then accepts for any number, while OverrideVersion writes over an
 * existing version and refuses text of the wrong shape.
 */
#include "game/core/version/semantic_version.h"

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/text/strings.h"

namespace Tidewell {

SemanticVersion::SemanticVersion(int major, int minor, int patch, int build, std::string target)
    : _major(major), _minor(minor), _patch(patch), _build(build), _target(std::move(target)) {}

SemanticVersion SemanticVersion::CreateFrom(std::string_view version) {
  const auto parts = Split(version, ".");
  // "1.x" gives 1, -1, 0, 0, and parts after the fourth are ignored.
  const auto part = [&](size_t index) { return index < parts.size() ? ParseInt32(parts[index]).value_or(-1) : 0; };
  return {part(0), part(1), part(2), part(3)};
}

void SemanticVersion::OverrideVersion(std::string_view version) {
  const auto parts = Split(version, ".");
  // The count is checked before a field is written, so a throw leaves the old version whole. Build
  // and target are kept either way.
  if (parts.size() != 3) throw Error(Format("Invalid build version: {}", version));
  _major = ParseInt32(parts[0]).value_or(0);
  _minor = ParseInt32(parts[1]).value_or(0);
  _patch = ParseInt32(parts[2]).value_or(0);
}

std::string SemanticVersion::Core() const { return Format("{0}.{1}.{2}", _major, _minor, _patch); }

std::string SemanticVersion::Full() const { return Format("{0}.{1}", Core(), _build); }

std::string SemanticVersion::MajorMinor() const { return Format("{0}.{1}", _major, _minor); }

std::string SemanticVersion::ToString() const { return Format("{0}+{1}", Core(), _build); }

bool SemanticVersion::IsMatch(const SemanticVersion& other) const {
  // The wildcard counts on this side only: 1.-1.0 matches 1.7.0, but not the other way round.
  const auto matches = [](int pattern, int number) { return pattern == -1 || pattern == number; };
  return matches(_major, other._major) && matches(_minor, other._minor) && matches(_patch, other._patch);
}

std::strong_ordering SemanticVersion::operator<=>(const SemanticVersion& other) const {
  // The first part that differs decides, as a number: 1.10.0 is above 1.9.9.
  return std::tie(_major, _minor, _patch) <=> std::tie(other._major, other._minor, other._patch);
}

}  // namespace Tidewell
