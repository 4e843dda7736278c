/*
 * Chooses which events of a voyage happen at a given moment. The actions form a tree: a
 * container's Run picks a child by loaded boxes, elapsed time, progress or weight and passes
 * control down to it, while TryTurnBack is a leaf that publishes a message. The same nodes serve
 * every voyage, so Run reads its facts from the ExpeditionContext it is given. Initialize has to
 * come before a run that needs a node's own context, because it assigns the id under which
 * ContextOf looks.
 */
#include "game/voyages/expedition_actions.h"

#include <cmath>

#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/core/log/log.h"
#include "game/voyages/expedition_context.h"
#include "game/voyages/expedition_events_generator.h"
#include "game/voyages/voyage_messages.h"

namespace Tidewell {
namespace {

// The ids of actions grow for as long as the program runs, so that a context of one voyage never answers another's.
struct ExpeditionActionIds final : EngineModule {
  uint64_t Next = 0;
};

}  // namespace

// Reading the counter does not advance it. If it stands at 40, a container with two leaves that
// use the Initialize below takes 40, 41 and 42, and this then returns 43.
uint64_t BaseExpeditionActionConfig::NextUid() { return Engine::Module<ExpeditionActionIds>().Next; }

// Each call replaces the id, so a context filed under the previous id is no longer found by
// ContextOf.
void BaseExpeditionActionConfig::Initialize(ExpeditionActionContexts& contexts) {
  // typeid on the object gives its final class, so a ByTime is named as such and not as its base.
  // The lookup is skipped once a name is set.
  if (_actionName.empty())
    if (const StoredType* type = StoredTypes::Find(typeid(*this))) _actionName = type->Name;
  // Taken before the children are visited, so a parent's id is lower than theirs.
  _contextUid = Engine::Module<ExpeditionActionIds>().Next++;
  if (const auto* actions = Actions())
    for (const auto& action : *actions)
      if (action) action->Initialize(contexts);
}

Ref<IExpeditionActionContext> BaseExpeditionActionConfig::ContextOf(const ExpeditionContext& expedition) const {
  const auto found = expedition.Context.find(_contextUid);
  return found == expedition.Context.end() ? nullptr : found->second;
}

// An empty list gives 0 and values after the second are ignored. Draw includes the upper end: {3,
// 7} becomes Range(3, 8).
int BaseExpeditionActionConfig::DrawFrom(Random& random, const std::vector<int>& values) {
  if (values.empty()) return 0;
  return values.size() == 1 ? values[0] : Draw(random, values[0], values[1]);
}

// The cast drops the fraction, so 59.9 seconds count as 59.
int64_t BaseExpeditionActionConfig::EventsSeconds(const ExpeditionContext& expedition) {
  return std::chrono::duration_cast<Seconds>(expedition.EventsTime).count();
}

// Searches below parent, not below this object, and depth first. Each node is asked with itself as
// parent, so its own type decides how to search further; a leaf answers false.
bool BaseExpeditionActionsContainer::IsChildAction(const Ref<IExpeditionAction>& child,
                                                   const Ref<IExpeditionAction>& parent) const {
  const auto* actions = parent ? parent->Actions() : nullptr;
  if (!actions) return false;
  for (const auto& action : *actions)
    if (action && (action == child || action->IsChildAction(child, action))) return true;
  return false;
}

// Unlike the choosing nodes, runs every child in list order and hands the parameters on. Empty
// slots are skipped.
void BaseExpeditionActionsContainer::RunChildren(const Ref<ExpeditionContext>& expedition, Random& random,
                                                 int64_t timeNow, const ExpeditionAmounts* parameters) const {
  for (const auto& action : _actions)
    if (action) action->Run(expedition, random, timeNow, parameters);
}

void ByFilledBoxNumber::Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
                            const ExpeditionAmounts* parameters) {
  // Searching from the back finds the highest threshold only if _number ascends. With {1, 3, 5}
  // and 4 loaded boxes the index stops at 1; with 0 boxes it reaches -1 and nothing runs.
  int index = static_cast<int>(_number.size()) - 1;
  while (index >= 0 && expedition->FullBoxesCounter < _number[index]) --index;
  if (index < 0 || _actions.empty()) return;
  // With fewer actions than thresholds, the last action serves all the remaining ones: index 2
  // with two actions runs action 1.
  const auto& action = _actions[std::min<size_t>(index, _actions.size() - 1)];
  if (action) action->Run(expedition, random, timeNow, parameters);
}

std::vector<std::string> ByTimeConfig::Validate() const {
  // Action i needs both boundary i and boundary i + 1, so two actions take three boundaries.
  if (_seconds.size() < _actions.size() + 1) return {"_seconds: one boundary more than there are actions"};
  return {};
}

void ByTime::Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow, const ExpeditionAmounts*) {
  const int64_t seconds = EventsSeconds(*expedition);
  for (size_t i = 0; i < _actions.size() && i + 1 < _seconds.size(); ++i) {
    // The lower end belongs to the span and the upper does not. With {0, 60, 120}, second 60 runs
    // the second action, and from 120 on nothing runs.
    if (seconds >= _seconds[i] && seconds < _seconds[i + 1]) {
      if (_actions[i]) _actions[i]->Run(expedition, random, timeNow, nullptr);
      return;
    }
  }
}

std::vector<std::string> ByTravelProgressConfig::Validate() const {
  if (_progress.size() < _actions.size() + 1) return {"_progress: one boundary more than there are actions"};
  return {};
}

// Both times are cut to whole seconds first: 90.7 of 200 seconds gives 90 / 200 = 0.45. The result
// is not capped, so it passes 1 when events time exceeds the duration.
float ByTravelProgress::GetProgress(const ExpeditionContext& expedition) {
  const double duration = std::floor(TotalSeconds(expedition.Duration));
  // A duration under one second floors to 0 and would otherwise divide by zero.
  if (duration <= 0) return 0;
  return static_cast<float>(std::floor(TotalSeconds(expedition.EventsTime)) / duration);
}

void ByTravelProgress::Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
                           const ExpeditionAmounts*) {
  const float progress = GetProgress(*expedition);
  for (size_t i = 0; i < _actions.size() && i + 1 < _progress.size(); ++i) {
    // A last boundary of 1 leaves out a voyage whose progress is exactly 1, since the upper end is
    // excluded.
    if (progress >= _progress[i] && progress < _progress[i + 1]) {
      if (_actions[i]) _actions[i]->Run(expedition, random, timeNow, nullptr);
      return;
    }
  }
}

std::vector<std::string> ExpeditionRandomConfig::Validate() const {
  // Only weights that have an action count, the same pairs that Run draws from.
  for (size_t i = 0; i < std::min(_rates.size(), _actions.size()); ++i)
    if (_rates[i] > 0) return {};
  return {"_rates: at least one action needs a weight above 0"};
}

void ExpeditionRandom::Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
                           const ExpeditionAmounts*) {
  // A voyage that continues from a pending action makes no new draw; it goes back into the branch
  // that holds that action.
  if (expedition->ContinuePhase) {
    // The local reference keeps the comparison fixed even if a branch changes ContinuePhase while
    // it runs.
    const Ref<IExpeditionAction> pending = expedition->ContinuePhase;
    for (const auto& action : _actions)
      if (action && IsChildAction(pending, action)) action->Run(expedition, random, timeNow, nullptr);
    return;
  }
  const size_t count = std::min(_rates.size(), _actions.size());
  if (count == 0) return;
  const double draw = random.NextDouble();
  double total = 0;
  for (size_t i = 0; i < count; ++i) total += _rates[i];
  // Stays the choice when no weight is above 0.
  size_t picked = count - 1;
  double sum = 0;
  for (size_t i = 0; i < count; ++i) {
    // Without this, a draw of 0 would pick a leading action of weight 0, because 0 >= 0 holds.
    if (_rates[i] <= 0) continue;
    sum += _rates[i];
    // Weights {1, 0, 3} and a draw of 0.5 give a target of 2: the sum is 1 after the first and 4
    // after the third, so the third is picked.
    if (sum >= total * draw) {
      picked = i;
      break;
    }
  }
  if (_actions[picked]) _actions[picked]->Run(expedition, random, timeNow, nullptr);
}

void TryTurnBack::Run(const Ref<ExpeditionContext>& expedition, Random&, int64_t, const ExpeditionAmounts*) {
  Log::Info(Format("[Expeditions] {0} run, duration: {1}, eventsTime: {2}", "TryTurnBack",
                   TotalSeconds(expedition->Duration), TotalSeconds(expedition->EventsTime)));
  // Half the duration is kept for the way home. A start at 10:00, a return due at 11:00 and a
  // duration of 40 minutes put the turn at 10:40.
  const DateTime turningPoint = expedition->AutoBackTime - TimeSpan(expedition->Duration.count() / 2);
  // EventsTime counts from the start, so the turning point is made relative too: 40 minutes in the
  // example.
  if (expedition->EventsTime < turningPoint - expedition->StartTime) return;
  Log::Info("[Expeditions] TryTurnBack START_TURN_BACK");
  // Sends the computed moment and not the present one, so a run that comes late still reports the
  // same turn.
  Message::Other::ExpeditionEvent::Publish(std::string(START_TURN_BACK), turningPoint);
}

REGISTER_STORED(BaseExpeditionActionsContainer);
REGISTER_STORED(ByFilledBoxNumberConfig);
REGISTER_STORED(ByFilledBoxNumber);
REGISTER_STORED(ByTimeConfig);
// The types registered as checked are the final ones that inherit a Validate.
REGISTER_CHECKED_STORED(ByTime);
REGISTER_STORED(ByTravelProgressConfig);
REGISTER_CHECKED_STORED(ByTravelProgress);
REGISTER_STORED(ExpeditionRandomConfig);
REGISTER_CHECKED_STORED(ExpeditionRandom);
REGISTER_STORED(TryTurnBack);

}  // namespace Tidewell
