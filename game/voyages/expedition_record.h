#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json/json.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

namespace Stored {

// A box of the voyage as the state keeps it: [uid, count, state].
struct ExpeditionBox {
  static ExpeditionBox FromJson(const Json& json);
  Json ToJson() const;

  std::optional<std::string> Uid;
  int Count = 0;
  std::optional<std::string> State;
};

}  // namespace Stored

// The voyage of the stone pier's ship, as the state keeps it. What its events wrote is not kept: it is played again
// from the start time.
struct Expedition {
  static Expedition FromJson(const Json& json);
  Json ToJson() const;

  int FullBoxesCounter = 0;
  int Duration = 0;  // In seconds.
  int SpeedUpTimes = 0;
  double coins = 0;          // A second.
  double Xp = 0;             // A second.
  int64_t ArrivingTime = 0;  // Seconds since 1970; 0 is unset.
  int64_t StartTime = 0;
  int64_t ReturningStartTime = 0;
  int UnreadMessagesCounter = 0;
  int ReadMessagesCounter = 0;
  std::vector<Stored::ExpeditionBox> Boxes;
  std::optional<std::string> State;  // Missing until a voyage has been stored.
};

class IExpeditionModel : public virtual IModel {
public:
  // An empty record, without a state, when none is stored.
  virtual Expedition GetExpedition() const = 0;
  virtual void UpdateExpedition(const Expedition& expedition) = 0;
};

}  // namespace Tidewell
