#pragma once

#include <optional>

#include "base/events/event.h"
#include "base/time/date_time.h"
#include "game/voyages/expedition_actions.h"

namespace Tidewell {

class ExpeditionController;
class ITimeService;
class Timer;

// A list of steps, each after a delay, that runs until its progress, the ship's turn or its arrival ends it.
class ExpeditionPhaseConfig : public BaseExpeditionActionsContainer {
public:
  const std::vector<int>& Delay() const { return _delay; }
  const std::vector<int>& DelayToNextPhase() const { return _delayToNextPhase; }
  bool SkipFirstDelay() const { return _skipFirstDelay; }
  bool UntilNotReturning() const { return _untilNotReturning; }
  bool UntilNotAtHome() const { return _untilNotAtHome; }
  bool Repeat() const { return _repeat; }
  int UntilProgress() const { return _untilProgress; }
  const std::vector<std::string>& SkipIfItems() const { return _skipIfItems; }
  int SkipIfNumberMore() const { return _skipIfNumberMore; }

  std::vector<std::string> Validate() const;

protected:
  std::vector<int> _delay;             // Seconds: one value, or the two ends of a draw.
  std::vector<int> _delayToNextPhase;  // Its length, in the same form; none for no end of its own.
  bool _skipFirstDelay = false;
  bool _untilNotReturning = false;
  bool _untilNotAtHome = false;
  bool _repeat = false;
  int _untilProgress = 0;
  std::vector<std::string> _skipIfItems;
  int _skipIfNumberMore = 0;

  STORED(ExpeditionPhaseConfig, BaseExpeditionActionsContainer, _delay, _delayToNextPhase, _skipFirstDelay,
         _untilNotReturning, _untilNotAtHome, _repeat, _untilProgress, _skipIfItems, _skipIfNumberMore);
};

class ExpeditionPhaseContext final : public IExpeditionActionContext {
public:
  int64_t TimeOnStart = 0;  // Events time, in seconds.
  Weak<Tidewell::ExpeditionContext> ExpeditionContext;
  int64_t PhaseEndTime = 0;  // Events time, in seconds; 0 for none.
  int64_t TimeNow = 0;       // Seconds since 1970.
};

class ExpeditionPhase final : public ExpeditionPhaseConfig {
public:
  void Initialize(ExpeditionActionContexts& contexts) override;
  void Run(const Ref<ExpeditionContext>& expedition, Random& random, int64_t timeNow,
           const ExpeditionAmounts* parameters) override;

  // Whether the voyage's events wait in this phase, or below it. Finding this very phase clears the wait's phase.
  bool IsThisContinuePhase(ExpeditionContext& expedition);

  bool CheckNumber(const ExpeditionContext& expedition) const;
  static double GetProgress(const ExpeditionContext& expedition);
  bool CheckNotReturning(const ExpeditionContext& expedition) const;
  bool CheckNotAtHome(const ExpeditionContext& expedition) const;
  bool CheckBreakConditions(const ExpeditionContext& expedition) const;
  bool CheckPhaseEndTime(const ExpeditionContext& expedition, const ExpeditionPhaseContext& context) const;
  static bool CheckTimeOverlap(const ExpeditionContext& expedition, const ExpeditionPhaseContext& context);

  STORED(ExpeditionPhase, ExpeditionPhaseConfig);

private:
  void ProcessActions(const Ref<ExpeditionContext>& expedition, ExpeditionPhaseContext& context, Random& random,
                      int64_t timeNow);
};

// Plays a voyage's events on its own clock, from the start of the voyage up to the present, and waits for the next
// one. Every play of a voyage draws the same numbers, for its generator is seeded with the start time.
class ExpeditionEventsGenerator final : public virtual Object {
public:
  ExpeditionEventsGenerator(Weak<ExpeditionController> controller, const ExpeditionEventsGeneratorConfig& config,
                            Ref<ITimeService> timeService);

  const std::vector<Ref<ExpeditionPhase>>& Phases() const { return _eventsGeneratorConfig.Phases(); }
  bool IsActive() const { return _generatorActive; }

  // The controller's voyage, played from its start up to `time`.
  void Create(DateTime time);
  void UpdateIgnoringDelay(int64_t time);
  void Update(int64_t time = 0);  // Seconds since 1970; 0 for now.
  void Stop();

  // After each update, when nothing runs any longer.
  Event<> UpdatedEvent;

private:
  void ReleaseTimer();
  void OnTimerCompleted(Ref<Timer> timer);

  Weak<ExpeditionController> _expeditionController;
  ExpeditionEventsGeneratorConfig _eventsGeneratorConfig;
  Ref<ITimeService> _timeService;
  Ref<ExpeditionContext> _expeditionContext;
  std::optional<Random> _random;
  Ref<Timer> _timer;
  bool _generatorActive = false;
};

}  // namespace Tidewell
