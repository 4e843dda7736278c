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

  virtual DateTime CurrentTime() const = 0;
  virtual TimeSpan TimeFromStart() const = 0;
};

}  // namespace Tidewell
