#pragma once

#include "game/core/providers/logic_module.h"
#include "game/core/timers/timer.h"

namespace Tidewell {

class ItemConsumableConfig;
class IStateModel;
class ITimeService;

struct ConsumableGeneratorData {
  Ref<Tidewell::ItemConsumableConfig> ItemConsumableConfig;
  int RegenerationCount = 0;  // For the subclass; a period always brings one unit.
  TimeSpan RegenerationFrequency{};
  int MaxCount = 0;
};

class IConsumableGeneratorModule : public virtual ILogicModule {
public:
  Event<Ref<ItemConsumableConfig>, int> OnGenerateEvent;  // Before the units are added.
  Event<TimeSpan> TickEvent;                              // With the time to the next unit.
};

// Lets a consumable grow by itself, also while the game is closed. A subclass says where the time is kept.
class BaseConsumableGeneratorModule : public BaseLogicModule, public virtual IConsumableGeneratorModule {
protected:
  // The start time stands for the last update until one is stored; the zero date means now.
  BaseConsumableGeneratorModule(ConsumableGeneratorData data, DateTime startTime)
      : _generationData(std::move(data)), _startTime(startTime) {}

  Task<> OnInitialize() override;
  void OnRelease() override;

  virtual DateTime GetLastUpdateTime() const = 0;
  virtual void SetLastUpdateTime(DateTime time) = 0;
  virtual void OnTimeInitialize();

  const ConsumableGeneratorData& GenerationData() const { return _generationData; }
  const Ref<IStateModel>& StateModel() const { return _stateModel; }

  Subscriptions _compositeDisposable;

private:
  void Restore();
  void Regenerate(int64_t periods);
  void StartTimer(TimeSpan duration);
  void StopTimer();
  void OnTick();
  void CheckPreviousUpdateTime();

  ConsumableGeneratorData _generationData;
  DateTime _startTime;
  Ref<ITimeService> _timeService;
  Ref<IStateModel> _stateModel;
  Ref<Timer> _timer;
  bool _previousUpdateTimeCorrect = false;
};

}  // namespace Tidewell
