#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/events/event.h"
#include "game/core/services/i_service.h"
#include "game/network/channels/channel.h"

namespace Tidewell {

class DonePlayer;
class Sprite;

// What the game knows of one player, the current one included. A record that is still loading tells its listeners
// once it has its data, or once its lookup has finally failed.
class IPlayer : public virtual Object {
public:
  virtual bool Loaded() const = 0;
  virtual const std::string& Id() const = 0;
  // For a record reached through a redirect: the id of the account whose data it shows; empty otherwise.
  virtual const std::string& RedirectingId() const = 0;
  virtual std::optional<std::string> FirstName() const = 0;  // None when the player has not given one.
  virtual void SetFirstName(std::string name) = 0;
  virtual std::string NeighborhoodId() const = 0;  // Empty when the player is in no clan.
  virtual int NeighborHelps() const = 0;
  virtual int Level() const = 0;
  virtual Ref<Sprite> Avatar() const = 0;
  virtual uint32_t RealSpent() const = 0;  // Real money spent.

  virtual Task<> Initialize() = 0;
  // Raised at each load notification: the record's data, and for a social-network player its name and picture.
  virtual Event<>& OnLoaded() = 0;
  // Listens to the load notifications until the subscription is dropped.
  template <class Owner, class Handler>
  Subscription AddListener(Owner* owner, Handler handler) {
    return OnLoaded().Subscribe(owner, std::move(handler));
  }
  virtual void Update(const DonePlayer& record) = 0;
  virtual void Dispose() = 0;

  // False for an empty id; true when it is the record's id or the one it redirects to.
  bool Equals(const std::string& otherId) const {
    return !otherId.empty() && (otherId == Id() || otherId == RedirectingId());
  }
};

// The players that the game has met: `Session::Service::Get<IPeopleService>()`.
class IPeopleService : public ServiceInterface<IPeopleService> {
public:
  // At once; the record may still be loading (listen to its `OnLoaded`).
  virtual Ref<IPlayer> GetPlayer(std::string playerId) = 0;

  // Once the record has its first load notification; at once when it is loaded.
  virtual Task<Ref<IPlayer>> GetPlayerAsync(std::string playerId) = 0;

  // The records of the ids, in their order, without a record that another of them redirects to. Ids missing from
  // the cache are asked for in one request, on that channel; ids that the server does not know are left out.
  virtual Task<std::vector<Ref<IPlayer>>> GetPlayers(std::vector<std::string> playerIds, Channel channel) = 0;
  // As the player asks for them: a server that cannot be reached is told, with the offer to try again.
  Task<std::vector<Ref<IPlayer>>> GetPlayers(std::vector<std::string> playerIds) {
    return GetPlayers(std::move(playerIds), Channel::DirectMediumErrors);
  }
};

}  // namespace Tidewell
