/*
 * Declares the records that game code publishes and subscribes to when something happens, or
 * should happen, to an item on a map. Each struct hands its own type to BaseMessage, so the type
 * is what a subscriber picks and the fields are all it is told. Move, Remove and State::Switch
 * name their items by numeric id, while Moved, Removed and State::Switched carry references to the
 * item or its model. The nested namespaces group the messages on states, placement and config
 * loading.
 */
#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/math/vector.h"
#include "game/core/bus/base_message.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/tools/interaction_mask.h"

namespace Tidewell {
// Forward declarations are enough because the messages hold these types through Ref; code that
// uses their members must include their headers itself. ConsumableInfo, InteractionMask and the
// vectors are held by value, so their headers are included above.
class BaseLocationItemConfig;
class DragSelection;
class IInputVisualAppliance;
class IItemConsumableAttachment;
class ILocationItem;
class ILocationItemConfig;
class ILocationItemModel;
class IPlaceLocationItemController;
class IToolTarget;
class SceneObject;
class Tool;
}  // namespace Tidewell

// The things on a map. "Create", "Move", "Remove" and "Switch" ask for what their past tenses report.
namespace Tidewell::Message::LocationItem {

struct ApplyTool : BaseMessage<ApplyTool> {
  // The type is qualified because the field has the same name: inside the struct, plain Tool would
  // mean the field.
  Ref<Tidewell::Tool> Tool;
  Ref<IToolTarget> ToolTarget;
  Tidewell::InteractionMask InteractionMask{};
};
// Has no fields, so a subscriber learns that a tool was applied but not which one or to what.
struct ToolApplied : BaseMessage<ToolApplied> {};
struct LocationItemManagerPrepared : BaseMessage<LocationItemManagerPrepared> {};
struct HidePrompt : BaseMessage<HidePrompt> {};
struct AnimalAdded : BaseMessage<AnimalAdded> {
  Ref<ILocationItemModel> LocationItemModel;
  std::string AnimalUid;
};
struct Bought : BaseMessage<Bought> {
  Ref<BaseLocationItemConfig> LocationItemConfig;
  ConsumableInfo Price;
};
struct Received : BaseMessage<Received> {
  Ref<ILocationItemConfig> LocationItemConfig;
};
struct Create : BaseMessage<Create> {
  Ref<ILocationItemModel> LocationItemModel;
};
struct Selected : BaseMessage<Selected> {
  Ref<ILocationItemModel> LocationItemModel;
};
struct Deselected : BaseMessage<Deselected> {
  Ref<ILocationItemModel> LocationItemModel;
};
struct BeforePrepare : BaseMessage<BeforePrepare> {
  Ref<ILocationItemModel> LocationItemModel;
  std::string LocationItemKind;
};
struct Created : BaseMessage<Created> {
  Ref<ILocationItemModel> LocationItemModel;
  // Stays false unless the publisher sets it.
  bool NewInstance = false;
};
struct Remove : BaseMessage<Remove> {
  std::vector<uint32_t> ItemIds;
  bool DropConsumables = false;
  // Gives a view into ItemIds, not a copy, so it holds only while this message lives and the
  // vector is unchanged. The conversion compiles only while EventKey is the same type as the ids.
  // With no ids the span is empty.
  std::span<const EventKey> Targets() const { return ItemIds; }
};
struct Removed : BaseMessage<Removed> {
  // Pairs the model with the item, so a subscriber need not look either up by an id after the
  // removal.
  struct Item {
    Ref<ILocationItemModel> LocationItemModel;
    Ref<ILocationItem> LocationItem;
  };
  std::vector<Item> Items;
};
struct UpdateVisibility : BaseMessage<UpdateVisibility> {
  std::vector<Ref<ILocationItem>> Items;
};
struct Move : BaseMessage<Move> {
  uint32_t ItemId = 0;
  // The target is declared before the source and both have the same type, so a swapped pair still
  // compiles.
  Vector2Int TargetAxialPosition;
  Vector2Int SourceAxialPosition;
};
struct MoveInvalid : BaseMessage<MoveInvalid> {
  Ref<Tidewell::DragSelection> DragSelection;
  // A Vector3, unlike the axial grid positions of Move, so the two cannot be compared without a
  // conversion.
  Vector3 TargetPosition;
};
struct Moved : BaseMessage<Moved> {
  Ref<ILocationItem> LocationItem;
  std::string LocationItemKind;
};
// Names a scene object, where Selected and Deselected name an item's model.
struct Select : BaseMessage<Select> {
  Ref<Tidewell::SceneObject> SceneObject;
  Ref<IInputVisualAppliance> VisualAppliance;
};
struct ShowPointer : BaseMessage<ShowPointer> {
  Ref<ILocationItem> LocationItem;
  std::string Uid;
  float HideTimeout = 0;
  std::string PivotId;
};
struct HidePointer : BaseMessage<HidePointer> {
  std::string RootLocationItemUid;
};
struct AttachmentProcessed : BaseMessage<AttachmentProcessed> {
  Ref<ILocationItemModel> LocationItemModel;
  std::vector<Ref<IItemConsumableAttachment>> Attachments;
};
struct Given : BaseMessage<Given> {
  std::string Uid;
};
// Lists consumables, while Given has only a uid, so the fields of one cannot be used to match it
// to the other.
struct Gives : BaseMessage<Gives> {
  std::vector<ConsumableInfo> Items;
};
struct ShowPrompt : BaseMessage<ShowPrompt> {
  std::string LocationItemUid;
  Vector2Int TargetAxialPosition;
};

namespace State {
struct Switch : BaseMessage<Switch> {
  uint32_t ItemId = 0;
  std::string State;
};
struct Switched : BaseMessage<Switched> {
  Ref<ILocationItemModel> LocationItemModel;
  std::string State;
  // For a change from "idle" to "away", State holds "away" and this holds "idle".
  std::string OldState;
};
}  // namespace State

namespace Place {
struct Submit : BaseMessage<Submit> {
  Ref<ILocationItem> LocationItem;
};
struct Cancel : BaseMessage<Cancel> {
  Ref<ILocationItem> LocationItem;
};
// Carries a config where Submit and Cancel carry an item, so a subscriber has no item to work on
// here.
struct Fail : BaseMessage<Fail> {
  Ref<ILocationItemConfig> LocationItemConfig;
};
}  // namespace Place

namespace Placing {
// The messages of this namespace each carry the controller, by which a subscriber can tell one
// placement from another. Only Begin and Update add a delta to the world position.
struct Prepare : BaseMessage<Prepare> {
  Ref<IPlaceLocationItemController> PlaceLocationItem;
  Vector3 WorldPosition;
};
struct Begin : BaseMessage<Begin> {
  Ref<IPlaceLocationItemController> PlaceLocationItem;
  Vector3 DeltaWorldPosition;
  Vector3 WorldPosition;
};
struct Update : BaseMessage<Update> {
  Ref<IPlaceLocationItemController> PlaceLocationItem;
  Vector3 DeltaWorldPosition;
  Vector3 WorldPosition;
};
struct End : BaseMessage<End> {
  Ref<IPlaceLocationItemController> PlaceLocationItem;
  Vector3 WorldPosition;
  bool CreateEffect = false;
};
}  // namespace Placing

namespace Config {
struct Loaded : BaseMessage<Loaded> {
  Ref<BaseLocationItemConfig> LocationItemConfig;
};
// A type of its own, so a subscription to Loaded does not cover the configs listed here.
struct LoadedMany : BaseMessage<LoadedMany> {
  std::vector<Ref<BaseLocationItemConfig>> LocationItemConfigs;
};
}  // namespace Config

}  // namespace Tidewell::Message::LocationItem

namespace Tidewell::Message::Other {
struct ChestOpened : BaseMessage<ChestOpened> {
  std::string ChestId;
  std::vector<Ref<IItemConsumableAttachment>> Attachments;
};
struct ShowBalloonGift : BaseMessage<ShowBalloonGift> {};
}  // namespace Tidewell::Message::Other
