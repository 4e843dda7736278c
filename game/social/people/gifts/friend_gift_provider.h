#pragma once

#include <vector>

#include "base/object/ref.h"
#include "game/core/providers/i_provider.h"

namespace Tidewell {

class IPlayer;

// Every so often draws a few of the player's social-network friends who hold a gift for the player.
class IFriendGiftProvider : public LogicProviderInterface<IFriendGiftProvider> {};

// Up to `gifts` of the players who have a game, each drawn once with a chance that grows with their level; lowest
// level first. Empty when none has a game.
std::vector<Ref<IPlayer>> GenerateGiftOwnersList(int gifts, const std::vector<Ref<IPlayer>>& players);

}  // namespace Tidewell
