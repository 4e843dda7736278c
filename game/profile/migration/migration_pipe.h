#pragma once

#include <mutex>
#include <unordered_map>

#include "game/profile/pipes/i_migration_pipe.h"

namespace Tidewell {

class IModelNodeProvider;
class IValueOverrider;
struct OverriddenValue;

// Maps the models' paths onto the layout of the legacy client, in which the state is stored. A path that cannot be
// mapped is logged and skipped; a read, write or removal that fails is published and becomes a MigrationException.
// Where a path is stored depends only on the structure, which does not change while the pipe lives, so each path is
// worked out once; one that cannot be mapped is tried, and logged, again each time.
class MigrationPipe final : public IMigrationPipe {
public:
  MigrationPipe(Ref<IModelNodeProvider> rootProvider, Ref<IPipe> pipe, Ref<IMigrationModel> migrationModel)
      : _rootProvider(std::move(rootProvider)), _migrationModel(std::move(migrationModel)), _pipe(std::move(pipe)) {}

  bool IsPathExist(const std::string& path) const override;
  PipeReading ReadToken(const std::string& path, const std::type_info& askedType) const override;
  bool Inspect(const std::string& path, const std::type_info& askedType,
               const std::function<void(const Json*)>& look) const override;
  void WriteToken(const std::string& path, const PipeValue& value) override;
  void Remove(const std::string& path) override;
  const Json& JToken() const override { return _pipe->JToken(); }

  Ref<IMigrationModel> GetMigrationModel() const override { return _migrationModel; }
  Task<> InitializeFirstTimeMigration(const std::string& path) override;

  std::optional<std::string> TryGetPath(const std::string& path) const;

private:
  struct StoredPlace {
    std::string LegacyPath;
    Ref<IValueOverrider> Overrider;
  };

  // Item records come and go with their ids, so the places are forgotten at a removal, and all at once when they
  // have grown past this.
  static constexpr size_t MaxKnownPlaces = 8192;

  std::optional<StoredPlace> FindStoredPlace(const std::string& path) const;
  std::optional<std::string> MapPath(const std::string& path) const;
  std::optional<std::string> GetPathRecursively(const std::string& path) const;
  void ForgetPlace(const std::string& path);

  // Whether the exception a failure becomes carries the failure within it: a write's and a removal's do.
  enum class Cause { Dropped, Kept };
  template <class Operation>
  void AtStoredPlace(const std::string& path, Cause cause, Operation operation) const;

  Ref<IModelNodeProvider> _rootProvider;
  Ref<IMigrationModel> _migrationModel;
  Ref<IPipe> _pipe;
  // Every caller of the pipe shares them, a reader too, whatever thread it is on (today all are on the main thread).
  mutable std::mutex _knownPlacesLock;
  mutable std::unordered_map<std::string, StoredPlace> _knownPlaces;
};

}  // namespace Tidewell
