#pragma once

#include "base/time/time_span.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

// Which schedule the game asks for, how long its events last, and from which level it starts.
class IEventsScheduleConfig : public virtual IConfig {
public:
  virtual const std::string& AbTestId() const = 0;
  virtual const std::string& DefaultScheduleId() const = 0;
  virtual const std::string& AutoScheduleId() const = 0;
  virtual TimeSpan EventDuration() const = 0;  // Of an event that brings no length of its own.
  virtual TimeSpan EndDuration() const = 0;    // The closing phase at an event's end, in which the next is prepared.
  virtual int MinUserLevel() const = 0;
};

class EventsScheduleConfig final : public BaseConfig, public IEventsScheduleConfig {
public:
  const std::string& AbTestId() const override { return _abTestId; }
  const std::string& DefaultScheduleId() const override { return _scheduleId; }
  const std::string& AutoScheduleId() const override { return _scheduleAutoId; }
  TimeSpan EventDuration() const override { return Seconds(_eventDuration); }
  TimeSpan EndDuration() const override { return Seconds(_endDuration); }
  int MinUserLevel() const override { return _minUserLevel; }

private:
  std::string _scheduleId = "individual_schedule";
  std::string _scheduleAutoId = "individual_schedule_auto";
  std::string _abTestId = "predict_exp";
  int32_t _eventDuration = 604800;
  int32_t _endDuration = 86400;
  int _minUserLevel = 6;

  STORED(EventsScheduleConfig, BaseConfig, _scheduleId, _scheduleAutoId, _abTestId, _eventDuration, _endDuration,
         _minUserLevel);
};

}  // namespace Tidewell
