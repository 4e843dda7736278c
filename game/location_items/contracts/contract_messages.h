/*
 * Declares the bus messages that tell of a production's course, each carrying references to what
 * it concerns. Inside this namespace the plain word Contract means the namespace itself, so the
 * class has to be written as Tidewell::Contract.
 */
#pragma once

#include <string>

#include "game/core/bus/base_message.h"
#include "game/location_items/contracts/production_event_type.h"

namespace Tidewell {
class AttachmentContainer;
class Contract;
class ContractConfig;
class ILocationItemModel;
}  // namespace Tidewell

// What location items produce.
namespace Tidewell::Message::Contract {

struct Collected : BaseMessage<Collected> {
  Ref<ILocationItemModel> LocationItemModel;
  Ref<Tidewell::ContractConfig> ContractConfig;
  // Null when ItemContractsPresenter publishes the message; the timed presenter passes the
  // attachments it was given.
  Ref<Tidewell::AttachmentContainer> AttachmentContainer;
};
struct Completed : BaseMessage<Completed> {
  Ref<ILocationItemModel> LocationItemModel;
  Ref<Tidewell::Contract> Contract;
};
struct Started : BaseMessage<Started> {
  Ref<ILocationItemModel> LocationItemModel;
  Ref<Tidewell::ContractConfig> ContractConfig;
};
struct SpeedUpCompleted : BaseMessage<SpeedUpCompleted> {
  Ref<ILocationItemModel> LocationItemModel;
  Ref<Tidewell::ContractConfig> ContractConfig;
};
// Names its item by location uid and item id, where the other messages hold the model.
struct Update : BaseMessage<Update> {
  std::string LocationUid;
  uint32_t ItemId = 0;
  Ref<Tidewell::Contract> Contract;
  bool IsNew = false;
};
struct ProductionEvent : BaseMessage<ProductionEvent> {
  ProductionEventType EventType{};
  Ref<ILocationItemModel> LocationItemModel;
  Ref<Tidewell::ContractConfig> ContractConfig;
  Ref<Tidewell::AttachmentContainer> AttachmentContainer;
};

}  // namespace Tidewell::Message::Contract
