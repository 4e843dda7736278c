/*
 * Translates a model's path into the legacy one, then lets the node's overrider handle the value
 * or, where there is none, passes the call to the wrapped pipe. MapPath works out the legacy path
 * from the matchers of the structure, and FindStoredPlace remembers it together with the
 * overrider. Reads, inspections, writes and removals go through AtStoredPlace, which does nothing
 * for an unmapped path and turns an exception into a published message and a MigrationException.
 * IsPathExist and InitializeFirstTimeMigration do without it, so an exception there passes through
 * as it is.
 */
#include "game/profile/migration/migration_pipe.h"

#include <exception>

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/processes/migration_exception.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/profile/migration/structure/tree_element.h"
#include "game/profile/pipes/pipe_utility.h"

namespace Tidewell {

// The matcher for the last key is given a lambda for the parent's path, so the recursion goes up a
// level only when the matcher calls it. A node without a matcher gives an empty path, which ends
// the recursion.
std::optional<std::string> MigrationPipe::GetPathRecursively(const std::string& path) const {
  const Ref<IPathMatcher> matcher = _rootProvider->SelectModelNode(path).PathMatcher;
  if (!matcher) return "";

  const std::string key = PipeUtility::LastKeyOf(path);
  auto migrated = matcher->TryGetPath(key, [&] { return GetPathRecursively(PipeUtility::ParentOf(path)); });
  if (!migrated) Log::Error("Can't get migrated path with key '" + key + "'");
  return migrated;
}

std::optional<std::string> MigrationPipe::MapPath(const std::string& path) const {
  const std::string migrated = GetPathRecursively(path).value_or("");
  if (migrated.empty()) {
    Log::Error("Can't migrate path from '" + path + "'");
    return std::nullopt;
  }
  // A leading dot, as left by joining a key to an empty parent path, is cut off: ".items.7"
  // becomes "items.7".
  return migrated.starts_with('.') ? migrated.substr(1) : migrated;
}

auto MigrationPipe::FindStoredPlace(const std::string& path) const -> std::optional<StoredPlace> {
  {
    const std::lock_guard lock(_knownPlacesLock);
    if (const auto known = _knownPlaces.find(path); known != _knownPlaces.end()) return known->second;
  }
  // The lock is not held during the mapping, so two threads may work out the same path at once;
  // try_emplace then keeps the place that is already there.
  auto legacyPath = MapPath(path);
  if (!legacyPath) return std::nullopt;
  StoredPlace place{std::move(*legacyPath), _rootProvider->SelectModelNode(path).ValueOverrider};

  const std::lock_guard lock(_knownPlacesLock);
  // With 8192 places held, the next one empties the map and is then the only one in it.
  if (_knownPlaces.size() >= MaxKnownPlaces) _knownPlaces.clear();
  _knownPlaces.try_emplace(path, place);
  return place;
}

void MigrationPipe::ForgetPlace(const std::string& path) {
  const std::lock_guard lock(_knownPlacesLock);
  _knownPlaces.erase(path);
}

std::optional<std::string> MigrationPipe::TryGetPath(const std::string& path) const {
  auto place = FindStoredPlace(path);
  return place ? std::optional(std::move(place->LegacyPath)) : std::nullopt;
}

// Whether the migration as a whole failed is for the process that gives up on it to say: a caller may carry on
// without this one value. The line break stands where a stack trace would follow, which our errors do not carry.
template <class Operation>
void MigrationPipe::AtStoredPlace(const std::string& path, Cause cause, Operation operation) const {
  // LegacyPath starts out as the current path, so that the error message has something to show if
  // the mapping itself throws.
  OverriddenValue place{path, path, _pipe, _migrationModel};
  try {
    auto stored = FindStoredPlace(path);
    if (!stored) return;
    place.LegacyPath = std::move(stored->LegacyPath);
    operation(place, stored->Overrider);
  } catch (const std::exception& error) {
    const std::string message =
        Format("[Migration failed] path = '{}', migratedPath='{}', {}\n", path, place.LegacyPath, error.what());
    Message::Location::Migration::ErrorOccured::Publish(message);
    if (cause == Cause::Kept) std::throw_with_nested(MigrationException(message));
    throw MigrationException(message);
  }
}

bool MigrationPipe::IsPathExist(const std::string& path) const {
  const auto legacyPath = TryGetPath(path);
  return legacyPath && _pipe->IsPathExist(*legacyPath);
}

PipeReading MigrationPipe::ReadToken(const std::string& path, const std::type_info& askedType) const {
  PipeReading reading;
  AtStoredPlace(path, Cause::Dropped, [&](const OverriddenValue& place, const Ref<IValueOverrider>& overrider) {
    reading = overrider ? PipeReading{overrider->Read(place, askedType), false}
                        : _pipe->ReadToken(place.LegacyPath, askedType);
  });
  return reading;
}

// A value from an overrider never counts as the default, so the answer is false, as in ReadToken.
// An unmapped path answers true.
bool MigrationPipe::Inspect(const std::string& path, const std::type_info& askedType,
                            const std::function<void(const Json*)>& look) const {
  bool mapped = false;
  bool usesDefault = true;
  AtStoredPlace(path, Cause::Dropped, [&](const OverriddenValue& place, const Ref<IValueOverrider>& overrider) {
    mapped = true;
    if (!overrider) {
      usesDefault = _pipe->Inspect(place.LegacyPath, askedType, look);
      return;
    }
    usesDefault = false;
    overrider->Inspect(place, askedType, look);
  });
  // For an unmapped path AtStoredPlace returns without running the operation, so look has to be
  // called here.
  if (!mapped) look(nullptr);
  return usesDefault;
}

void MigrationPipe::WriteToken(const std::string& path, const PipeValue& value) {
  AtStoredPlace(path, Cause::Kept, [&](const OverriddenValue& place, const Ref<IValueOverrider>& overrider) {
    overrider ? overrider->Write(place, value) : _pipe->WriteToken(place.LegacyPath, value);
  });
}

void MigrationPipe::Remove(const std::string& path) {
  AtStoredPlace(path, Cause::Kept, [&](const OverriddenValue& place, const Ref<IValueOverrider>& overrider) {
    overrider ? overrider->Remove(place) : _pipe->Remove(place.LegacyPath);
  });
  // Only this exact path is dropped. Places kept for paths beneath it stay, and stay right, since
  // they follow from the structure and not from the stored data.
  ForgetPlace(path);
}

Task<> MigrationPipe::InitializeFirstTimeMigration(const std::string& path) {
  const auto stored = FindStoredPlace(path);
  if (!stored || !stored->Overrider) return {};
  // The legacy path comes first and the current one second; both are strings, so a swap would
  // compile unnoticed.
  return stored->Overrider->InitializeFirstTimeMigration({stored->LegacyPath, path, _pipe, _migrationModel});
}

}  // namespace Tidewell
