#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/profile/models/base_model.h"

namespace Tidewell {

// A piece given to another member's help request whose fate the chat server has not told yet. It is written with the
// spend of the piece, before the server hears of the gift, and goes with the payment or the piece's return, so that a
// gift cut off anywhere, by a lost answer or by the end of the game, is settled once.
struct HeldChatGift {
  std::string Id;  // that of the request, under which the state keeps the gift
  // The id of the gift's send, which the server counts once and still knows once the request is gone. Empty in a gift
  // held before holds kept it.
  std::string Send;
  int64_t Request = 0;
  int64_t Clan = 0;
  std::string Consumable;
  std::string Requester;
  // How often the giver stood among the request's helpers before this gift: the server holds a gift without a send's
  // id exactly when it lists the giver more often than that.
  int Helped = 0;

  static HeldChatGift FromJson(const std::string& id, const Json& record);
  Json ToJson() const;
};

// The held gifts, under "chatGifts" of the state by the ids of their requests.
class IHeldChatGiftsModel : public BaseModel {
public:
  using BaseModel::BaseModel;

  virtual std::vector<HeldChatGift> Gifts() const = 0;
  virtual bool Holds(const std::string& id) const = 0;
  virtual void Hold(const HeldChatGift& gift) = 0;
  virtual void Drop(const std::string& id) = 0;
};

}  // namespace Tidewell
