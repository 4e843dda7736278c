/*
 * Plays the events of a voyage by moving a clock, EventsTime, forward from the start time, step by
 * step, until the next step lies in the future. Create resets the wait and seeds the draws, then
 * Update runs the phases in order, and phases run their steps, which may be phases too. A step
 * that is not yet due leaves its place in the Continue fields of the shared expedition context.
 * Update then sets a timer for it, and the timer's end calls Update again, which finds the waiting
 * phase and resumes there.
 */
#include "game/voyages/expedition_events_generator.h"

#include "base/async/scope_guard.h"
#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/voyages/expedition_context.h"
#include "game/voyages/expedition_controller.h"

namespace Tidewell {

std::vector<std::string> ExpeditionPhaseConfig::Validate() const {
  std::vector<std::string> errors;
  if (_delay.empty() || _delay.size() > 2) errors.emplace_back("_delay: one value, or the two ends of a draw");
  if (_delayToNextPhase.size() > 2) errors.emplace_back("_delayToNextPhase: none, one value or two");
  // A repeating phase leaves its loop only once the events time has moved far enough, so delays of
  // 0 alone would keep it there. {0} is refused; {0, 5} passes, as one end is above 0.
  if (_repeat && _delay.back() <= 0 && (_delay.size() == 1 || _delay.front() <= 0))
    errors.emplace_back("_delay: a repeating phase needs a delay above 0");
  if (_untilProgress <= 0) errors.emplace_back("_untilProgress: 0 would end the phase at once");
  return errors;
}

void ExpeditionPhase::Initialize(ExpeditionActionContexts& contexts) {
  try {
    ExpeditionPhaseConfig::Initialize(contexts);
    GetOrAddContext<ExpeditionPhaseContext>(contexts);
  } catch (const std::exception& error) {
    Log::Error("[Expeditions] ExpeditionPhase run, uid: " + _uid + " initialization error: " + error.what() + "\n");
  }
}

// ContinuePending stays set when the phase is cleared: a null ContinuePhase with ContinuePending
// is what Run and ProcessActions take as a resume. A second call for the same wait returns false,
// so ask once, just before running the phase.
bool ExpeditionPhase::IsThisContinuePhase(ExpeditionContext& expedition) {
  if (expedition.ContinuePhase.Get() == this) {
    expedition.ContinuePhase = nullptr;
    return true;
  }
  return expedition.ContinuePhase && IsChildAction(expedition.ContinuePhase, Ref<IExpeditionAction>(this));
}

// True while the phase may run. It counts matching entries, not their amounts, and reaching the
// limit is enough to skip: with a limit of 2, two matches give false.
bool ExpeditionPhase::CheckNumber(const ExpeditionContext& expedition) const {
  int count = 0;
  for (const auto& [config, amount] : expedition.Rewards)
    for (const auto& uid : _skipIfItems)
      if (config && config->Uid() == uid) ++count;
  return count < _skipIfNumberMore;
}

// A fraction, not a percentage: 300 s of events in a voyage of 600 s give 0.5, so an
// _untilProgress of 1 lasts the full duration.
double ExpeditionPhase::GetProgress(const ExpeditionContext& expedition) {
  const double duration = TotalSeconds(expedition.Duration);
  return duration <= 0 ? 0 : TotalSeconds(expedition.EventsTime) / duration;
}

// Compares offsets from the start. With a start at 1000 and a return at 1600, an event at 599 s
// passes and one at 600 s does not. An unset return time never ends the phase.
bool ExpeditionPhase::CheckNotReturning(const ExpeditionContext& expedition) const {
  if (!_untilNotReturning || expedition.ReturningStartTime <= DateTime::UnixEpoch()) return true;
  return expedition.ReturningStartTime - expedition.StartTime > expedition.EventsTime;
}

bool ExpeditionPhase::CheckNotAtHome(const ExpeditionContext& expedition) const {
  if (!_untilNotAtHome || expedition.ArrivingTime <= DateTime::UnixEpoch()) return true;
  return expedition.ArrivingTime - expedition.StartTime > expedition.EventsTime;
}

bool ExpeditionPhase::CheckBreakConditions(const ExpeditionContext& expedition) const {
  return !(GetProgress(expedition) < _untilProgress && CheckNotReturning(expedition) && CheckNotAtHome(expedition));
}

// The end itself still belongs to the phase: begun at 120 s with a draw of 60, it plays a step at
// 180 s and ends at 181 s.
bool ExpeditionPhase::CheckPhaseEndTime(const ExpeditionContext& expedition,
                                        const ExpeditionPhaseContext& context) const {
  return context.PhaseEndTime != 0 && EventsSeconds(expedition) > context.PhaseEndTime;
}

// True when the step is still to come; one due exactly now is played.
bool ExpeditionPhase::CheckTimeOverlap(const ExpeditionContext& expedition, const ExpeditionPhaseContext& context) {
  return context.TimeNow < ToServerSeconds(expedition.StartTime + expedition.EventsTime);
}

void ExpeditionPhase::Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
                          const ExpeditionAmounts*) {
  const auto context = As<ExpeditionPhaseContext>(ContextOf(*expedition));
  if (!context) return Log::Error(Format("[Expeditions] {0} no context for {1}", "ExpeditionPhase", _contextUid));
  // A phase that resumes keeps the end it drew when it began, as a play from the start would.
  const bool resumes = expedition->ContinuePending && !expedition->ContinuePhase;
  context->TimeNow = timeNow;
  context->TimeOnStart = EventsSeconds(*expedition);
  context->ExpeditionContext = expedition;
  Log::Info(Format("[Expeditions] {0} run, uid: {1}, progress: {2}, eventsTime: {3}", "ExpeditionPhase", _uid,
                   GetProgress(*expedition), TotalSeconds(expedition->EventsTime)));
  // Stands before the draws, so a phase skipped here takes no number from the shared generator.
  if (!_skipIfItems.empty() && !CheckNumber(*expedition)) return;
  if (!_delayToNextPhase.empty() && !resumes)
    context->PhaseEndTime = DrawFrom(random, _delayToNextPhase) + context->TimeOnStart;
  ProcessActions(expedition, *context, random, timeNow);
}

void ExpeditionPhase::ProcessActions(const Ref<ExpeditionContext>& expedition, ExpeditionPhaseContext& context,
                                     Random& random, int64_t timeNow) {
  do {
    size_t start = 0;
    bool resumed = false;
    // The marks are cleared at once, so that a repeating phase starts its next round from the
    // first step.
    if (!expedition->ContinuePhase && expedition->ContinuePending) {
      start = expedition->ContinueIndex;
      expedition->ContinueIndex = 0;
      expedition->ContinuePending = false;
      resumed = true;
    }
    const size_t count = _actions.size();
    for (size_t i = start; i < count; ++i) {
      // Only the step that waited takes the delay it drew; the steps after it draw, as a play from the start does.
      int delay = 0;
      if (resumed && i == start)
        delay = expedition->ContinueLastStepDelay;
      else if (!(i == 0 && _skipFirstDelay))
        delay = DrawFrom(random, _delay);
      // The clock moves before the checks, which therefore judge the moment at which the step
      // would happen.
      expedition->EventsTime += Seconds(delay);

      const bool ended = CheckPhaseEndTime(*expedition, context);
      if (ended || CheckBreakConditions(*expedition)) {
        // The clock goes back to the phase's own end, so what follows starts there: at 150 s with
        // a delay of 50 and an end at 180, it becomes 180, not 200. If the ship has turned by
        // then, the turn's offset replaces it.
        if (ended) expedition->EventsTime = Seconds(context.PhaseEndTime);
        if (!CheckNotReturning(*expedition))
          expedition->EventsTime = expedition->ReturningStartTime - expedition->StartTime;
        return;
      }
      if (CheckTimeOverlap(*expedition, context)) {
        // Takes the delay back, since the resume adds it again from ContinueLastStepDelay. With a
        // start at 1000, a clock of 300, a delay of 40 and now at 1320, the step is due at 1340:
        // the clock returns to 300 and ContinueDelay is 20.
        expedition->EventsTime -= Seconds(delay);
        expedition->ContinuePhase = Ref<ExpeditionPhase>(this);
        expedition->ContinueIndex = static_cast<int>(i);
        expedition->ContinuePending = true;
        expedition->ContinueDelay = static_cast<int>(
            ToServerSeconds(expedition->StartTime + expedition->EventsTime + Seconds(delay)) - timeNow);
        expedition->ContinueLastStepDelay = delay;
        return;
      }
      const auto& action = _actions[i];
      if (!action) continue;
      // While a wait is set, a step runs only if it is the waiting phase or holds it.
      if (expedition->ContinuePhase) {
        const auto phase = As<ExpeditionPhase>(action);
        if (!phase || !phase->IsThisContinuePhase(*expedition)) continue;
      }
      action->Run(expedition, random, timeNow, nullptr);
    }
  } while (_repeat);
}

ExpeditionEventsGenerator::ExpeditionEventsGenerator(Weak<ExpeditionController> controller,
                                                     const ExpeditionEventsGeneratorConfig& config,
                                                     Ref<ITimeService> timeService)
    : _expeditionController(std::move(controller)),
      _eventsGeneratorConfig(config),
      _timeService(std::move(timeService)) {}

void ExpeditionEventsGenerator::Create(DateTime time) {
  Log::Info(Format("[Expeditions] {0} Create {1}", "ExpeditionEventsGenerator", time.ToText()));
  const auto controller = _expeditionController.Lock();
  if (!controller) return;
  _expeditionContext = controller->CurrentExpeditionContext();
  _expeditionContext->Clear();
  _random.emplace(static_cast<uint32_t>(ToServerSeconds(_expeditionContext->StartTime)));
  // A leftover ContinuePending would make the first phase resume in the middle instead of starting
  // at its first step.
  _expeditionContext->ContinuePhase = nullptr;
  _expeditionContext->ContinueIndex = 0;
  _expeditionContext->ContinuePending = false;
  UpdateIgnoringDelay(ToServerSeconds(time));
}

void ExpeditionEventsGenerator::UpdateIgnoringDelay(int64_t time) {
  if (_timer && _timer->TimeLeft() > TimeSpan::zero()) ReleaseTimer();
  Update(time);
}

void ExpeditionEventsGenerator::Update(int64_t time) {
  // An update asked for while the phases run is dropped, without UpdatedEvent.
  if (!_expeditionContext || !_random || _generatorActive) return;
  {
    _generatorActive = true;
    const ScopeGuard done([this] { _generatorActive = false; });
    // Keeps the context alive through the play, and lets the check below tell whether Stop or
    // Create has replaced it meanwhile.
    const Ref<ExpeditionContext> expedition = _expeditionContext;
    if (time == 0) time = ToServerSeconds(_timeService->CurrentTime());
    expedition->ContinueDelay = 0;
    try {
      // Once a phase waits, the later ones fail this test and stay unplayed until it has resumed
      // and finished.
      for (const auto& phase : Phases())
        if (phase && (!expedition->ContinuePhase || phase->IsThisContinuePhase(*expedition)))
          phase->Run(expedition, *_random, time, nullptr);
    } catch (const std::exception& error) {
      Log::Error(std::string("[Expeditions] ExpeditionEventsGenerator update failed: ") + error.what());
    }
    if (expedition == _expeditionContext && expedition->ContinueDelay != 0 && expedition->ContinuePhase) {
      if (_timer) ReleaseTimer();
      _timer = Timer::Create(Seconds(expedition->ContinueDelay), Repeat::No, AutoStart::No);
      _timer->CompletedEvent.Subscribe(this, &ExpeditionEventsGenerator::OnTimerCompleted).Detach();
      _timer->Start();
    }
  }
  // Outside the block, so the guard has already cleared _generatorActive and a handler may call
  // Update again.
  UpdatedEvent.Invoke();
}

void ExpeditionEventsGenerator::OnTimerCompleted(Ref<Timer>) { Update(0); }

void ExpeditionEventsGenerator::Stop() {
  Log::Info("[Expeditions] ExpeditionEventsGenerator Stop");
  _expeditionContext = nullptr;
  ReleaseTimer();
}

void ExpeditionEventsGenerator::ReleaseTimer() {
  // _timer is emptied before the release, so a second call finds nothing to release.
  if (const auto timer = std::exchange(_timer, nullptr)) timer->Release();
}

REGISTER_STORED(ExpeditionPhaseConfig);
REGISTER_CHECKED_STORED(ExpeditionPhase);

}  // namespace Tidewell
