#pragma once

#include "base/time/date_time.h"
#include "game/core/services/i_service.h"

namespace Tidewell {

// The game's clock of record: the server's time plus the player's time lapse, whatever the device's clock says. It
// moves in whole seconds.
class ITimeService : public ServiceInterface<ITimeService> {
public:
  // The session's CurrentTime.
  static DateTime Now();
  // Now() to the fraction of a second, for what is measured in less than whole seconds (a quick repeat of a speed-up):
  // the seconds of Now() turn with the real time's whole seconds.
  static DateTime PreciseNow();
  // The real time left until Now() reads `moment`: its seconds turn with the real time's whole seconds, not a second
  // after whenever one asks. Zero once it does.
  static TimeSpan Until(DateTime moment);

  virtual DateTime CurrentTime() const = 0;
  virtual TimeSpan TimeFromStart() const = 0;
  virtual TimeSpan TimeUntil(DateTime moment) const = 0;
};

}  // namespace Tidewell
