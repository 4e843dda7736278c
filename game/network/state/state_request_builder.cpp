#include "game/network/state/state_request_builder.h"

#include <list>
#include <mutex>
#include <unordered_map>

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/log/log.h"

namespace Tidewell {
namespace {

struct PendingActions {
  std::mutex Mutex;
  std::list<std::string> Actions;
  std::unordered_map<std::string, std::list<std::string>::iterator> ActionOfPath;
  StateActions CachedActions;
};

PendingActions& Pending() {
  static PendingActions pending;
  return pending;
}

// A path has no escape, so one that holds a separator would be read as other actions.
bool CheckPackable(std::string_view key) {
  if (!key.contains('!') && !key.contains(StateRequestUtility::ACTION_SEPARATOR)) return true;
  Log::Error(Format("StateRequestBuilder cannot send the path '{}'", key));
  return false;
}

// The action goes last even when it replaces one: a write above or below its path may have come in between.
void FileAction(std::string_view key, std::string action) {
  PendingActions& pending = Pending();
  const std::lock_guard lock(pending.Mutex);
  const auto [entry, isNew] = pending.ActionOfPath.try_emplace(std::string(key));
  if (!isNew) pending.Actions.erase(entry->second);
  entry->second = pending.Actions.insert(pending.Actions.end(), std::move(action));
}

}  // namespace

void StateRequestBuilder::AddSetAction(std::string_view key, const Json& value) {
  if (CheckPackable(key)) FileAction(key, StateRequestUtility::Pack("set", key, value));
}

void StateRequestBuilder::Add2SetAction(std::string_view key, const Json& value) {
  if (!CheckPackable(key)) return;
  const std::lock_guard lock(Pending().Mutex);
  Pending().Actions.push_back(StateRequestUtility::Pack("add2set", key, value));
}

void StateRequestBuilder::AddRemoveAction(std::string_view key) {
  if (CheckPackable(key)) FileAction(key, StateRequestUtility::Pack("rm", key));
}

StateActions StateRequestBuilder::PeekActions() {
  PendingActions& pending = Pending();
  const std::lock_guard lock(pending.Mutex);
  if (!pending.CachedActions.empty()) return pending.CachedActions;
  return {pending.Actions.begin(), pending.Actions.end()};
}

size_t StateRequestBuilder::PeekCount() {
  PendingActions& pending = Pending();
  const std::lock_guard lock(pending.Mutex);
  return pending.CachedActions.empty() ? pending.Actions.size() : pending.CachedActions.size();
}

bool StateRequestBuilder::HasCachedActions() {
  const std::lock_guard lock(Pending().Mutex);
  return !Pending().CachedActions.empty();
}

bool StateRequestBuilder::HasNewActions() {
  const std::lock_guard lock(Pending().Mutex);
  return !Pending().Actions.empty();
}

StateActions StateRequestBuilder::PopActions() {
  PendingActions& pending = Pending();
  const std::lock_guard lock(pending.Mutex);
  if (!pending.CachedActions.empty()) return std::exchange(pending.CachedActions, {});
  StateActions taken(std::make_move_iterator(pending.Actions.begin()), std::make_move_iterator(pending.Actions.end()));
  pending.Actions.clear();
  pending.ActionOfPath.clear();
  return taken;
}

void StateRequestBuilder::CacheActions(const StateActions& actions) {
  PendingActions& pending = Pending();
  const std::lock_guard lock(pending.Mutex);
  pending.CachedActions.insert(pending.CachedActions.end(), actions.begin(), actions.end());
}

void StateRequestBuilder::Clear() {
  PendingActions& pending = Pending();
  const std::lock_guard lock(pending.Mutex);
  pending.Actions.clear();
  pending.ActionOfPath.clear();
  pending.CachedActions.clear();
}

std::string StateRequestUtility::Pack(std::string_view method, std::string_view key) {
  return Format("{}!{}", method, key);
}

std::string StateRequestUtility::Pack(std::string_view method, std::string_view key, const Json& value) {
  return Format("{}!{}!{}", method, key, PackValue(value));
}

std::string StateRequestUtility::PackValue(const Json& value) {
  // In JSON the separator can only stand inside a string, where an escape hides it. A bare string has none.
  if (value.IsString()) return ReplaceAll(value.String(), ACTION_SEPARATOR, ")- (");
  return ReplaceAll(value.ToText(), ACTION_SEPARATOR, ")\\u002d(");
}

}  // namespace Tidewell
