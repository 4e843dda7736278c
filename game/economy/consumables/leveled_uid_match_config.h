#pragma once

#include "game/core/configs/base_config.h"

namespace Tidewell {

// From this player level on, the config with this uid is available.
class LeveledUidMatch {
public:
  int Level() const { return _level; }
  const std::string& ConfigUid() const { return _configUid; }

  std::vector<std::string> Validate() const;

private:
  int _level = 0;
  std::string _configUid;

  STORED_RECORD(_level, _configUid);
};

class LeveledUidMatchConfig final : public BaseConfig {
public:
  const std::vector<LeveledUidMatch>& LeveledUidMatches() const { return _leveledUidMatches; }

  std::vector<std::string> Validate() const;

private:
  std::vector<LeveledUidMatch> _leveledUidMatches;  // Sorted by level.

  STORED(LeveledUidMatchConfig, BaseConfig, _leveledUidMatches);
};

}  // namespace Tidewell
