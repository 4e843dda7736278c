/*
 * Collects changes to the state as packed texts and hands them out in batches. One store behind
 * one lock holds them in three stages: open actions still being filed, sealed batches in their
 * order, and cached actions given back by a caller. Adding an action files it and then tells a
 * listener, and sealing closes the open batch. Peeking and popping turn to the cached actions
 * first, then to the oldest sealed batch, and last to the open actions.
 */
#include "game/network/state/state_request_builder.h"

#include <deque>
#include <list>
#include <mutex>
#include <unordered_map>

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/log/log.h"

namespace Tidewell {
namespace {

// Each entry of `ActionOfPath` points at a node of `Actions`, so the two are emptied together: a
// leftover entry would make the next write to its path erase through a dangling iterator. A list
// fits because its iterators survive changes to other nodes. An "add2set" action has no entry.
struct PendingActions {
  std::mutex Mutex;
  std::list<std::string> Actions;
  std::unordered_map<std::string, std::list<std::string>::iterator> ActionOfPath;
  std::deque<StateActions> Sealed;
  StateActions CachedActions;
};

PendingActions& Pending() {
  static PendingActions pending;
  return pending;
}

// Set and read under the actions' lock, and called outside it.
std::function<void()>& FiledListener() {
  static std::function<void()> listener;
  return listener;
}

// Calls a copy of the listener once the lock is released. The mutex is not recursive, so a
// listener that peeked at the actions would otherwise lock it twice on one thread.
void TellFiled() {
  std::function<void()> listener;
  {
    const std::lock_guard lock(Pending().Mutex);
    listener = FiledListener();
  }
  if (listener) listener();
}

// A path has no escape, so one that holds a separator would be read as other actions.
bool CheckPackable(std::string_view key) {
  // On a refusal the callers return at once: nothing is filed and the listener is not told.
  if (!key.contains('!') && !key.contains(StateRequestUtility::ACTION_SEPARATOR)) return true;
  Log::Error(Format("StateRequestBuilder cannot send the path '{}'", key));
  return false;
}

// The action goes last even when it replaces one: a write above or below its path may have come in between.
void FileAction(std::string_view key, std::string action) {
  PendingActions& pending = Pending();
  const std::lock_guard lock(pending.Mutex);
  const auto [entry, isNew] = pending.ActionOfPath.try_emplace(std::string(key));
  // Setting a, setting b and then removing a leaves "set b, rm a". For a new path the entry holds
  // no valid iterator until the insertion below, so it must not be erased.
  if (!isNew) pending.Actions.erase(entry->second);
  entry->second = pending.Actions.insert(pending.Actions.end(), std::move(action));
}

}  // namespace

void StateRequestBuilder::AddSetAction(std::string_view key, const Json& value) {
  if (!CheckPackable(key)) return;
  FileAction(key, StateRequestUtility::Pack("set", key, value));
  TellFiled();
}

void StateRequestBuilder::Add2SetAction(std::string_view key, const Json& value) {
  if (!CheckPackable(key)) return;
  {
    // Filed without its path, so two additions to one path are both kept, and a later set of that
    // path goes behind them without replacing them.
    const std::lock_guard lock(Pending().Mutex);
    Pending().Actions.push_back(StateRequestUtility::Pack("add2set", key, value));
  }
  TellFiled();
}

void StateRequestBuilder::AddRemoveAction(std::string_view key) {
  if (!CheckPackable(key)) return;
  FileAction(key, StateRequestUtility::Pack("rm", key));
  TellFiled();
}

// Returns a copy of what `PopActions` would take next, and is empty when nothing waits.
StateActions StateRequestBuilder::PeekActions() {
  PendingActions& pending = Pending();
  const std::lock_guard lock(pending.Mutex);
  if (!pending.CachedActions.empty()) return pending.CachedActions;
  if (!pending.Sealed.empty()) return pending.Sealed.front();
  return {pending.Actions.begin(), pending.Actions.end()};
}

// Counts actions across all waiting batches, unless there are cached ones, which are then counted
// alone. With sealed batches of 3 and 2 and one open action it gives 6, while `PeekActions`
// returns 3.
size_t StateRequestBuilder::PeekCount() {
  PendingActions& pending = Pending();
  const std::lock_guard lock(pending.Mutex);
  if (!pending.CachedActions.empty()) return pending.CachedActions.size();
  size_t count = pending.Actions.size();
  for (const StateActions& batch : pending.Sealed) count += batch.size();
  return count;
}

bool StateRequestBuilder::HasCachedActions() {
  const std::lock_guard lock(Pending().Mutex);
  return !Pending().CachedActions.empty();
}

bool StateRequestBuilder::HasNewActions() { return NewBatchCount() > 0; }

// Leaves cached actions out. The open actions count as one batch however many they are: two sealed
// batches and five open actions give 3.
size_t StateRequestBuilder::NewBatchCount() {
  const std::lock_guard lock(Pending().Mutex);
  return Pending().Sealed.size() + (Pending().Actions.empty() ? 0 : 1);
}

StateActions StateRequestBuilder::PopActions() {
  PendingActions& pending = Pending();
  const std::lock_guard lock(pending.Mutex);
  if (!pending.CachedActions.empty()) return std::exchange(pending.CachedActions, {});
  if (!pending.Sealed.empty()) {
    StateActions first = std::move(pending.Sealed.front());
    pending.Sealed.pop_front();
    return first;
  }
  // With nothing cached or sealed, the open actions are taken as they stand. Moving leaves emptied
  // strings in the list, hence the clearing that follows.
  StateActions taken(std::make_move_iterator(pending.Actions.begin()), std::make_move_iterator(pending.Actions.end()));
  pending.Actions.clear();
  pending.ActionOfPath.clear();
  return taken;
}

void StateRequestBuilder::Seal() {
  PendingActions& pending = Pending();
  const std::lock_guard lock(pending.Mutex);
  // No empty batch is ever sealed, so an empty result of `PopActions` means that nothing was
  // waiting.
  if (pending.Actions.empty()) return;
  pending.Sealed.emplace_back(std::make_move_iterator(pending.Actions.begin()),
                              std::make_move_iterator(pending.Actions.end()));
  pending.Actions.clear();
  pending.ActionOfPath.clear();
}

// Appends, so actions cached in several calls leave together in the next pop, ahead of sealed and
// open ones.
void StateRequestBuilder::CacheActions(const StateActions& actions) {
  PendingActions& pending = Pending();
  const std::lock_guard lock(pending.Mutex);
  pending.CachedActions.insert(pending.CachedActions.end(), actions.begin(), actions.end());
}

// Drops all three stages but keeps the listener.
void StateRequestBuilder::Clear() {
  PendingActions& pending = Pending();
  const std::lock_guard lock(pending.Mutex);
  pending.Actions.clear();
  pending.ActionOfPath.clear();
  pending.Sealed.clear();
  pending.CachedActions.clear();
}

// An empty function takes the listener away, as `TellFiled` tests for one before calling.
void StateRequestBuilder::SetFiledListener(std::function<void()> listener) {
  const std::lock_guard lock(Pending().Mutex);
  FiledListener() = std::move(listener);
}

std::string StateRequestUtility::Pack(std::string_view method, std::string_view key) {
  return Format("{}!{}", method, key);
}

// A set of "a/b" to 5 is packed as "set!a/b!5".
std::string StateRequestUtility::Pack(std::string_view method, std::string_view key, const Json& value) {
  return Format("{}!{}!{}", method, key, PackValue(value));
}

std::string StateRequestUtility::PackValue(const Json& value) {
  // In JSON the separator can only stand inside a string, where an escape hides it. A bare string has none.
  if (value.IsString()) return ReplaceAll(value.String(), ACTION_SEPARATOR, ")- (");
  return ReplaceAll(value.ToText(), ACTION_SEPARATOR, ")\\u002d(");
}

}  // namespace Tidewell
