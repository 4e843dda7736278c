#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "base/stored/stored.h"

namespace Tidewell {

// A version of the game. Comparisons look at major, minor and patch only.
class SemanticVersion {
public:
  SemanticVersion() = default;
  SemanticVersion(int major, int minor, int patch, int build, std::string target = {});

  static SemanticVersion Zero() { return {}; }

  // Never fails: a missing part is 0, and one that is no number is -1, the wildcard of IsMatch.
  static SemanticVersion CreateFrom(std::string_view version);

  // Replaces major, minor and patch; a part that is no number is 0. Anything but three parts is an Error.
  void OverrideVersion(std::string_view version);

  int Major() const { return _major; }
  int Minor() const { return _minor; }
  int Patch() const { return _patch; }
  int Build() const { return _build; }
  const std::string& Target() const { return _target; }

  std::string Core() const;        // 1.20.3
  std::string Full() const;        // 1.20.3.456
  std::string MajorMinor() const;  // 1.20
  std::string ToString() const;    // 1.20.3+456

  bool IsValid() const { return _major > 0 || _minor > 0 || _build > 0; }
  bool IsMatch(const SemanticVersion& other) const;
  std::tuple<int, int, int, int> ToTuple() const { return {_major, _minor, _patch, _build}; }

  bool operator==(const SemanticVersion& other) const { return (*this <=> other) == 0; }
  std::strong_ordering operator<=>(const SemanticVersion& other) const;

private:
  int _major = 0;
  int _minor = 0;
  int _patch = 0;
  int _build = 0;
  std::string _target;

  STORED_RECORD(_major, _minor, _patch, _build, _target);
};

}  // namespace Tidewell
