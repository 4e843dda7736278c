#pragma once

#include "game/core/version/semantic_version.h"

namespace Tidewell {

// A legacy state and the state it stands for. Without a `To`, an item in that state is dropped.
struct StateMigration {
  std::string From;
  std::string To;

  STORED_RECORD(From, To);
};

// How the items of one legacy uid are converted.
struct ObjectMigration {
  const StateMigration* FindFrom(std::string_view legacyState) const;
  const StateMigration* FindTo(std::string_view state) const;

  std::string From;
  uint32_t OverriddenItemId = 0;
  std::vector<StateMigration> StateMigrations;
  bool IsDefault = false;      // The config's items are stored under this uid.
  bool IsUnionParent = false;  // This is the parent record of an item of several parts.
  std::string UnionParentUid;  // For a part, the uid of its parent.
  std::string DefaultParentState;

  STORED_RECORD(From, OverriddenItemId, StateMigrations, IsDefault, IsUnionParent, UnionParentUid, DefaultParentState);
};

// An item config's migration settings. Left empty, its items are stored under their own uid, state and cell.
class MigrationLocationItemDataConfig {
public:
  const std::vector<ObjectMigration>& ObjectMigrations() const { return _objectMigrations; }

  // A fixed cell on the current map and on the legacy one; 0 keeps the item's own.
  int Column() const { return _column; }
  int Row() const { return _row; }
  int FlashColumn() const { return _flashColumn; }
  int FlashRow() const { return _flashRow; }

  bool UseFlashSettings() const { return _useFlashSettings; }
  bool UniqueItem() const { return _uniqueItem; }

  // A player who comes from an older version finds the item reset.
  const SemanticVersion& ResetVersion() const { return _resetVersion; }

private:
  std::vector<ObjectMigration> _objectMigrations;
  int _column = 0;
  int _row = 0;
  int _flashColumn = 0;
  int _flashRow = 0;
  bool _useFlashSettings = false;
  bool _uniqueItem = false;
  SemanticVersion _resetVersion;

  STORED_RECORD(_objectMigrations, _column, _row, _flashColumn, _flashRow, _useFlashSettings, _uniqueItem,
                _resetVersion);
};

}  // namespace Tidewell
