#pragma once

#include <string>

#include "base/object/object.h"

namespace Tidewell {

class IStateModel;

// Tells whether somebody is the player, also under the id that the account had before a redirect.
class PlayerId {
public:
  explicit PlayerId(Ref<const IStateModel> stateModel) : _stateModel(std::move(stateModel)) {}

  std::string CurrentId() const;
  std::string OldId() const;

  bool Equals(std::string_view id) const;

  // For a record of a player: anything with `Id()` and `RedirectingId()`.
  template <class Player>
  bool Equals(const Ref<Player>& player) const {
    return Alive(player) && (Equals(player->Id()) || IsCurrent(player->RedirectingId()));
  }

private:
  bool IsCurrent(std::string_view id) const { return !id.empty() && id == CurrentId(); }

  Ref<const IStateModel> _stateModel;
};

}  // namespace Tidewell
