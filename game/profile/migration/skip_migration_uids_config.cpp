/*
 * Holds three authored lists of uids and hands them out by reference, so a caller must not use
 * them after the config is gone.
 */
#include "game/profile/migration/skip_migration_uids_config.h"

namespace Tidewell {

class SkipMigrationUidsConfig final : public BaseConfig, public ISkipMigrationUidsConfig {
  const std::vector<std::string>& SkipUids() const override { return _skipUids; }
  const std::vector<std::string>& SkipContractsUids() const override { return _skipContractsUids; }
  const std::vector<std::string>& SkipConsumablesUids() const override { return _skipConsumablesUids; }

  // MigrationModel copies this list once, when it is built, and compares it with uids that are
  // already matched, so the entries have to be current uids.
  std::vector<std::string> _skipUids;
  std::vector<std::string> _skipContractsUids;
  std::vector<std::string> _skipConsumablesUids;

  STORED(SkipMigrationUidsConfig, BaseConfig, _skipUids, _skipContractsUids, _skipConsumablesUids);
};

REGISTER_STORED(SkipMigrationUidsConfig);

}  // namespace Tidewell
