#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/providers/i_provider.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// In a friend's farm: the gift that the friend holds for the player, if any.
class IFriendsLocationGiftProvider : public LogicProviderInterface<IFriendsLocationGiftProvider> {
public:
  // The owner of the farm leaves the gift owners, and the gift's popup closes.
  virtual Task<> CollectGift() = 0;
  // Whether the farm holds a gift for the visitor, once that is known.
  virtual std::optional<bool> HasGift() const = 0;
};

// The ids of the friends who hold a gift for the player.
struct GetPlayersWithGiftCommand {
  Task<std::vector<std::string>> Execute(this GetPlayersWithGiftCommand self);
};

// Collects the gift of the farm that is being visited.
struct FriendCollectGiftCommand {
  Task<> Execute(this FriendCollectGiftCommand self);
};

// Names the gift that stands in a friend's farm.
struct FriendsGiftPopupModel final : BaseUiElementModel {
  std::string GiftItemUid;
};

}  // namespace Tidewell
