#pragma once

#include <string>
#include <vector>

#include "base/time/date_time.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

// The friends who hold a gift for the player, and when the next ones are drawn. Under the town's "friends_state".
class IFriendsStateModel : public virtual IModel {
public:
  // The next draw; the Unix epoch when none has been stored.
  virtual DateTime UpdateTime() const = 0;
  virtual void SetUpdateTime(DateTime time) = 0;
  // The owners' ids, lowest level first.
  virtual std::vector<std::string> Ids() const = 0;
  virtual void SetIds(const std::vector<std::string>& ids) = 0;
};

// The player's own, also while another player's farm is visited and the town's models are down.
Ref<IFriendsStateModel> OwnFriendsStateModel();

}  // namespace Tidewell
