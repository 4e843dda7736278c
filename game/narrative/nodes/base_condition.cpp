#include "game/narrative/nodes/base_condition.h"

#include <array>

#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/configs/base_location_item_config.h"

namespace Tidewell {

namespace {

// The answer of a test that has ended: one that failed is logged, and it and a cancelled one count as false.
CheckResult Settle(const Task<CheckResult>& own) {
  if (own.IsSucceeded()) return own.Result();
  try {
    own.Result();
  } catch (const CancelledError&) {
  } catch (const std::exception& error) {
    Log::Exception(error);
  }
  return {};
}

}  // namespace

// A stored flag of another kind reads as not set: a quest's saved progress never stops the quests from coming back.
bool ReadStoredFlag(const Json& entry, std::string_view key) {
  try {
    return entry.Get<bool>(key);
  } catch (const FormatError&) {
    return false;
  }
}

Task<CheckResult> Answered(CheckResult outcome) {
  static const std::array<Task<CheckResult>, 4> answers{
      Task<CheckResult>::FromResult(CheckResult{false, false}), Task<CheckResult>::FromResult(CheckResult{true, false}),
      Task<CheckResult>::FromResult(CheckResult{false, true}), Task<CheckResult>::FromResult(CheckResult{true, true})};
  return answers[size_t{outcome.Result} + 2 * size_t{outcome.Changes}];
}

// Most tests answer at once, and their answer is taken as it stands: a check that then has nothing to chain and
// nothing to run answers without a coroutine, since every raise of a quest checks this way.
Task<CheckResult> BaseCondition::Check(bool passive, std::optional<bool> runCompleteActions, CancellationToken token) {
  if (_completed || _skipped) return Answered({.Result = true});
  if (!_checkInFriendsTown) {
    static KeptService<ILocationService> kept;
    if (const ILocationService* const locations = kept.Peek(); locations && locations->IsInFriendsTown())
      return Answered({});
  }

  std::optional<Task<CheckResult>> own = StartOwn(passive);
  CancellationToken guard = token.CanBeCancelled() ? std::move(token) : Session::Token();
  if (!own || (own->IsSucceeded() && !guard.IsCancelled())) {
    CheckResult outcome = own ? own->Result() : CheckResult{};
    outcome.Result = outcome.Result != _negative;
    const bool chains = outcome.Result ? _andCondition != nullptr : _orCondition != nullptr;
    const bool completes = outcome.Result && _saveComplete && !_completed;
    if (!chains && !completes) return own && !_negative ? *std::move(own) : Answered(outcome);
  } else if (!own->IsDone() && !guard.IsCancelled() && AnswersWithinFrame() && !_negative && !_orCondition &&
             !_andCondition && !(_saveComplete && !_completed)) {
    return *own;
  }
  return CheckOn(std::move(own), std::move(guard), passive, runCompleteActions);
}

// One that ends later is awaited in place, with no guarded wait of its own where it answers within a frame. A failure
// is logged and counts as false, and so does a test that the token ends.
Task<CheckResult> BaseCondition::CheckOn(std::optional<Task<CheckResult>> own, CancellationToken guard, bool passive,
                                         std::optional<bool> runCompleteActions) {
  CheckResult outcome;
  if (own) {
    if (own->IsSucceeded() && !guard.IsCancelled()) {
      outcome = own->Result();
    } else if (!own->IsDone() && !guard.IsCancelled() && AnswersWithinFrame()) {
      co_await own->Settled();
      if (!guard.IsCancelled()) outcome = Settle(*own);
    } else {
      co_await own->WithToken(guard).Settled();
      if (!guard.IsCancelled()) outcome = Settle(*own);
    }
  }
  outcome.Result = outcome.Result != _negative;

  const auto goOnWith = [&outcome](CheckResult chained) {
    outcome = {chained.Result, outcome.Changes || chained.Changes};
  };
  if (!outcome.Result && _orCondition) goOnWith(co_await _orCondition->Check(passive));
  if (outcome.Result && _andCondition) goOnWith(co_await _andCondition->Check(passive));

  if (outcome.Result && _saveComplete && !_completed) Complete(!passive, runCompleteActions.value_or(!passive));
  co_return outcome;
}

Task<bool> BaseCondition::CheckCompleted() { co_return (co_await Check(true)).Result; }

// A test which throws at once fails like one that throws later: it is logged and counts as false.
std::optional<Task<CheckResult>> BaseCondition::StartOwn(bool passive) {
  try {
    return OnCheck(passive);
  } catch (const std::exception& error) {
    Log::Exception(error);
    return std::nullopt;
  }
}

void BaseCondition::Complete(bool latches, bool runsActions) {
  _completed = latches;
  if (!runsActions || _firstCompleteActionsHasRun) return;
  _firstCompleteActionsHasRun = true;
  ActionExtensions::Run(_firstCompleteActions, GetSharedData());
}

bool BaseCondition::TrySerialize(Json& output) const {
  Json entry = Json::Object({{"skipped", _skipped}});
  if (_saveComplete) entry.Set("complete", _completed);
  output.Set(EntryKey(), std::move(entry));
  return true;
}

bool BaseCondition::TryDeserialize(const Json& input) {
  const Json* entry = input.Find(EntryKey());
  if (!entry || !entry->IsObject()) return true;
  _skipped = ReadStoredFlag(*entry, "skipped");
  if (_saveComplete) _completed = ReadStoredFlag(*entry, "complete");
  return true;
}

std::vector<AssetUid> BaseCondition::GetAssets() const {
  std::vector<Ref<INode>> nodes(_firstCompleteActions.begin(), _firstCompleteActions.end());
  nodes.insert(nodes.end(), {_andCondition, _orCondition});
  return AssetsOf(nodes);
}

IQuestTask::ItemUidStates BaseCondition::LensTemplateItemUidStates() const {
  ItemUidStates pairs;
  for (const ItemTemplate& lensTemplate : _lensTemplates)
    if (!lensTemplate.States().empty()) pairs.emplace_back(lensTemplate.LocationItemConfig(), lensTemplate.States());
  return pairs;
}

void BaseCondition::OnRelease() { NodeExtensions::Release(Conditions{_orCondition, _andCondition}); }

REGISTER_STORED(BaseCondition);

}  // namespace Tidewell
