#pragma once

#include <string>

#include "base/async/task.h"
#include "base/object/ref.h"

namespace Tidewell {

class IOffer;

// Writes the offer's whole record into the player's state.
class UpdateOfferCommand {
public:
  explicit UpdateOfferCommand(Ref<IOffer> offer) : _offer(std::move(offer)) {}
  Task<> Execute(this UpdateOfferCommand self);

private:
  Ref<IOffer> _offer;
};

// Takes the offer's record out of the player's state.
class RemoveOfferCommand {
public:
  explicit RemoveOfferCommand(Ref<IOffer> offer) : _offer(std::move(offer)) {}
  Task<> Execute(this RemoveOfferCommand self);

private:
  Ref<IOffer> _offer;
};

// Puts the bank sale's own list of packs, at "Offers/" + its uid, in force in the bank; nothing without one.
class UpdateBankItemsOfferCommand {
public:
  explicit UpdateBankItemsOfferCommand(std::string offerUid) : _offerUid(std::move(offerUid)) {}
  Task<> Execute(this UpdateBankItemsOfferCommand self);

private:
  std::string _offerUid;
};

}  // namespace Tidewell
