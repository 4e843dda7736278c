/*
 * Turns a task's description into something the player can see: an item, a spot on the map, the
 * shop, or an action of the task's own. The lens click resolves its target through a chain of
 * searches, then publishes pointer messages or starts commands that it does not wait for. A shared
 * counter of lenses tells a pending hide whether its arrow has been replaced. The rest looks up
 * icons, compendium rewards, active quests and popups; without the quest service, the quest
 * lookups settle for null, false or an empty list.
 */
#include "game/narrative/quests/quest_utility.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "base/text/format.h"
#include "engine/loop/waits.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/messages/core_messages.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/traits/consumable_traits.h"
#include "game/expeditions/items/destroyable_auto_factory_state.h"
#include "game/expeditions/items/expedition_destroyable_state.h"
#include "game/location/config/location_config.h"
#include "game/location/grid/location.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/location_item_attachment.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/location_items/world/region_state.h"
#include "game/narrative/nodes/value_pair.h"
#include "game/narrative/pointers/base_pointer_module.h"
#include "game/narrative/quest_popup/quest_popup_model.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/orders/model/i_order.h"
#include "game/orders/state/i_order_state.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/localization/localization_keys_trait.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/ui_messages.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

namespace {

constexpr char WAY_THROUGH_FOG_KEY[] = "quest.lens.way_through_fog";

// An empty text counts as blank too, since all_of holds for an empty range. Callers read a blank
// state or contract id as no restriction at all.
bool IsBlank(const std::string& text) {
  // isspace is undefined for negative values, which a plain char may hold for a non-ASCII byte,
  // hence the unsigned char.
  return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c); });
}

// The squared length, which orders items as the true length would and spares the root: a cell at
// (3, 4) seen from (0, 0) gives 25. Compare it with other results of this function, and do not
// read it as a number of cells.
double DistanceOf(const Ref<ILocationItem>& item, Vector2 focus) {
  const Vector2Int cell = item->Model()->AxialPosition();
  const double dx = cell.X - focus.X;
  const double dy = cell.Y - focus.Y;
  return dx * dx + dy * dy;
}

// An item without an active state gives an empty id, so it cannot match a non-blank state that a
// task asks for.
std::string ActiveStateId(const Ref<ILocationItem>& item) {
  const auto state = item->ActiveState();
  return state ? state->StateId() : std::string();
}

// May be null, so callers test the result before they use it.
Ref<ILocationItemsProvider> Items() { return Session::Provider::TryGet<ILocationItemsProvider>(); }

// The point that distances are measured from. It starts as the location's own focus, or (0, 0)
// without a location, and the first item matching the description's anchor replaces it. An anchor
// that is not found leaves the earlier focus in force.
Vector2 FocusOf(const Ref<IQuestDescription>& description) {
  const auto locations = LocationUtility::Service();
  const auto location = locations ? locations->Location() : nullptr;
  Vector2Int focus = location ? location->AxialFocusPosition() : Vector2Int{};
  if (const auto items = Items(); items && !description->LensAnchorItem().empty()) {
    const auto anchors = items->TryGetLocationItems(description->LensAnchorItem());
    if (!anchors.empty()) focus = anchors.front()->Model()->AxialPosition();
  }
  return Vector2{static_cast<float>(focus.X), static_cast<float>(focus.Y)};
}

// The same test sends the lens click into its selecting branch and picks the way through the fog,
// so widening it changes both.
bool IsObstacle(const Ref<ILocationItem>& item) {
  const Ref<IState> state = item->ActiveState();
  return As<ExpeditionDestroyableState>(state) || As<DestroyableAutoFactoryState>(state);
}

// An obstacle that the fog still hides can be neither seen nor reached: the way to it starts at the visible obstacle
// that stands nearest to it, whose clearing lifts the fog towards it. With none in view, the hidden one it is.
Ref<ILocationItem> WayTowards(const Ref<ILocationItem>& target) {
  // An alpha of 1 or more counts as fully in view; a target at 0.9 still gets a way searched for
  // it.
  if (target->VisibleAlpha() >= 1) return target;
  const auto items = Items();
  if (!items) return target;
  const Vector2Int at = target->Model()->AxialPosition();
  const Vector2 cell{static_cast<float>(at.X), static_cast<float>(at.Y)};
  Ref<ILocationItem> nearest;
  // There is no limit on how far off the chosen obstacle may stand. The strict comparison keeps
  // the first of two equally near ones, and the null test comes first because there is nothing to
  // measure against until one is found.
  for (const auto& item : items->GetLocationItems())
    if (item->VisibleAlpha() >= 1 && IsObstacle(item) &&
        (!nearest || DistanceOf(item, cell) < DistanceOf(nearest, cell)))
      nearest = item;
  return nearest ? nearest : target;
}

// A later lens takes the arrow over, and its time with it.
uint64_t& LensesShown() {
  // One counter for the whole process. A lens remembers the number it got and is out of date as
  // soon as the counter moves on: if lens 4 waits and another raises the counter to 5, lens 4
  // leaves the arrow alone.
  static uint64_t shown = 0;
  return shown;
}

// Each change of a quest may have done the task; a later lens ends the wait as well.
Task<> UntilDone(Ref<IQuestTask> task, uint64_t lens) {
  // Starts as true so that a task already done is noticed without waiting for a message. The flag
  // is shared because the message callbacks and the wait's condition hold it beside this
  // coroutine.
  const auto changed = std::make_shared<bool>(true);
  const auto note = [changed](const auto&) { *changed = true; };
  const Subscription updates = Message::Quest::Updated::Subscribe(note);
  const Subscription conditions = Message::Quest::ConditionCompleted::Subscribe(note);
  const Subscription closes = Message::Quest::Closed::Subscribe(note);
  while (LensesShown() == lens) {
    // The flag is cleared before the check is awaited, not after: a message that arrives during
    // the check sets it again, and the wait below then has nothing to wait for. Clearing it
    // afterwards would lose that change.
    if (std::exchange(*changed, false) && co_await task->Completed()) co_return;
    // Raising the counter sends no quest message, so the condition has to read it as well; without
    // that, an overtaken lens would sit here until the next quest change.
    co_await WaitUntil([changed, lens] { return *changed || LensesShown() != lens; }, Session::Token());
  }
}

// Past its time, the way that the lens shows no longer holds back what waits for it (the level's popups), but its
// arrow stands on until the task is done: a tap on something else on the way, a ready product or the balloon, is no
// reason to lose it. A later lens takes its place, and its target may take it away when it is reached.
Task<> HideLensArrowLater(Ref<IQuestTask> task, std::string alias, TimeSpan duration) {
  // Taking a new number is also what ends the wait of an earlier lens.
  const uint64_t lens = ++LensesShown();
  co_await BasePointerModule::StandAsLensArrow(duration, Session::Token());
  // Without a task there is nothing more to wait for, and the arrow goes when the duration is
  // over.
  if (task) co_await UntilDone(task, lens);
  // Compared again after the waits, because the alias may by now belong to a later lens's arrow,
  // which this one must not take down.
  if (LensesShown() == lens) co_await HideElementByAliasCommand(alias).Execute();
}

// Starts the delayed hiding as a side effect and returns 0 whatever the duration, so the pointer
// gets 0 as its timeout and the duration goes to the hiding task. Call it once per arrow, as each
// hiding task takes a new lens number. A duration of zero or less starts no such task.
float LensArrowTimeout(const Ref<IQuestTask>& task, const std::string& alias, TimeSpan duration) {
  if (duration > TimeSpan::zero()) HideLensArrowLater(task, alias, duration).Forget();
  return 0;
}

std::string NameKeyOf(const ILocationItem& item) { return TownItemNameKey(item.Config(), item.Model()->Uid()); }

// The lens chose the obstacle where the way to a hidden one begins: an arrow stands in the fog where the task is done,
// and a line over the chosen obstacle says why it was chosen, so that the player does not take it for the task itself.
void SayTheWayThroughTheFog(const Ref<IQuestTask>& task, const Ref<ILocationItem>& target,
                            const Ref<ILocationItem>& way, const std::string& alias, TimeSpan duration) {
  // The arrow goes to the hidden target, while the line below goes over the way and carries the
  // target's name. Building these arguments also starts the delayed hiding.
  Message::LocationItem::ShowPointer::Publish(target, alias, LensArrowTimeout(task, alias, duration), std::string());
  // A way without a live view gets no line, and the arrow has to speak for itself.
  if (const Ref<IView> view = LiveViewOf(*way))
    ShowFlyingTextCommand(view, WAY_THROUGH_FOG_KEY, false, {ValuePair("name", NameKeyOf(*target), true)})
        .Execute()
        .Forget();
}

// A lens whose way leads into the shop takes the place of the arrow that an earlier lens left standing on the map.
void ShowShopPointer(const std::string& shopItemUid, const std::string& alias, TimeSpan duration,
                     const Action& hidePopup) {
  // Raising the counter makes a pending hide give up its arrow, so the arrow is hidden explicitly
  // on the next line; without that, the pending hide would no longer take it down.
  ++LensesShown();
  HideElementByAliasCommand(alias).Execute().Forget();
  // The shop's pointer carries its own timeout in seconds, so no hiding task is started for it.
  Message::Ui::Pointer::Shop::ShowWithTimeout::Publish(shopItemUid, TotalSeconds(duration));
  if (hidePopup) hidePopup();
}

}  // namespace

void QuestUtility::LoadIcon(const Ref<Image>& targetImage, const Ref<BaseConfig>& iconConfig, bool overrideSprite) {
  if (const auto provider = As<IQuestDescriptionIconProvider>(iconConfig))
    return provider->LoadIcon(targetImage, overrideSprite);
  // A null config ends up here as well and is logged as a bare colon in place of its type and uid.
  Log::Error("Config is not icon provider: " + (iconConfig ? iconConfig->TypeName() + ":" + iconConfig->Uid() : ":"));
}

// Consumables are tried before location items. A known kind whose config or shop product is absent
// gives null without a log entry; an attachment of neither kind is logged as an error.
Ref<Sprite> QuestUtility::GetIcon(const Ref<Object>& attachment) {
  if (const auto consumable = As<IItemConsumableAttachment>(attachment)) {
    const auto config = consumable->GetItemConsumableConfig();
    return config ? config->Icon() : nullptr;
  }
  if (const auto item = As<LocationItemAttachment>(attachment)) {
    const auto config = item->GetLocationItemConfig();
    const auto product = config ? config->TryGetTrait<IShopProductTrait>() : nullptr;
    return product ? product->Icon() : nullptr;
  }
  Log::Error("Attachment icon get method is not handled: " + (attachment ? attachment->TypeName() : std::string()));
  return nullptr;
}

// With a count of 12 and a target of 10, both parts of the fraction are 10.
std::string QuestUtility::GetCountText(int64_t count, int64_t minCount) {
  return LocalizationUtility::ToGroupedFraction(std::min(count, minCount), minCount);
}

namespace {

// The cell of the task's first lens coordinate: a tile's first cell on a tiled map, or a cell as it stands.
std::optional<Vector2Int> LensCell(const Ref<IQuestDescription>& questDescription) {
  const auto coordinates = As<ICoordinatesQuestDescription>(questDescription);
  if (!coordinates) return std::nullopt;
  // Tiles win over cells: once tile coordinates are given, the plain cells are not looked at, even
  // where the map has no tiles and the answer is nothing.
  if (const auto tiles = coordinates->LensTileCoordinates(); !tiles.empty()) {
    const auto logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
    if (!logic) return std::nullopt;  // Tiles mean nothing on a map that has none.
    return GetAxialPosition(*logic, tiles.front());
  }
  if (const auto cells = coordinates->LensCoordinates(); !cells.empty()) return cells.front();
  return std::nullopt;
}

}  // namespace

// Tries the targets in a fixed order and stops at the first that applies: the shop when too few
// items stand, an item on the map, the shop again, the task's actions, a cell, and last the
// not-found action. Changing the order changes what a task with several targets shows.
void QuestUtility::OnLensButtonClick(const Ref<IQuestDescription>& questDescription, Action hidePopup,
                                     const std::string& alias, TimeSpan pointerDuration, bool hidePopupOnCantFindLens) {
  // Sent before the null check, so even a click without a description cancels what goes by this
  // alias.
  Message::Core::Cancellation::Publish(alias);
  if (!questDescription) return;
  const auto shop = As<IShopItemQuestDescription>(questDescription);
  const std::string shopItemUid = shop ? shop->ShopItemUid() : std::string();
  const auto configs = questDescription->IndicatingLocationItemConfigs();

  // When the task names both a shop item and map items, the number of items that stand decides
  // between them.
  if (!shopItemUid.empty() && !configs.empty()) {
    const std::string state = questDescription->IndicatingLocationItemsState();
    LocationItems candidates;
    if (const auto items = Items())
      for (const auto& config : configs) {
        if (!config) continue;
        LocationItems found = items->TryGetLocationItems(config->Uid());
        if (found.empty()) continue;
        // The first config with any item on the map settles the matter: the loop ends there even
        // if this filter leaves none, and later configs are not tried.
        if (!IsBlank(state)) std::erase_if(found, [&](const auto& item) { return ActiveStateId(item) != state; });
        candidates = std::move(found);
        break;
      }
    // Take a target of 3 with 2 matching items: a task without a trigger value provider goes to
    // the shop, while one with a provider goes on to the items. With no matching item at all, both
    // go to the shop.
    const bool showShop = candidates.empty() || !questDescription->HasTriggerValueProvider();
    if (candidates.size() < shop->MinCount() && showShop)
      return ShowShopPointer(shopItemUid, alias, pointerDuration, hidePopup);
  }

  // Obstacles of the expedition maps and their wild trees are selected rather than pointed at.
  if (auto item = TryGetLocationItem(questDescription)) {
    if (IsObstacle(item)) {
      const Ref<ILocationItem> way = WayTowards(item);
      // The id and the callback are parameters taken by value, so they live in the coroutine's
      // frame after this temporary lambda is gone. The popup is hidden once the selection command
      // has finished, not before.
      [](this auto, uint32_t itemId, Action then) -> Task<> {
        co_await SelectLocationItemCommand{.ItemId = itemId, .ShowPointer = true, .Select = true}.Execute();
        if (then) then();
      }(way->Model()->ItemId(), hidePopup)
                                                         .Forget();
      // The two differ only when the item is not fully in view and a visible obstacle was found to
      // start from.
      if (way != item) SayTheWayThroughTheFog(questDescription, item, way, alias, pointerDuration);
      return;
    }
    ShowQuestLocationItemPointerCommand{.Item = item,
                                        .PointerAlias = alias,
                                        .PointerTimeout = LensArrowTimeout(questDescription, alias, pointerDuration),
                                        .PivotId = questDescription->IndicationPivotId()}
        .Execute()
        .Forget();
    if (hidePopup) hidePopup();
    return;
  }

  // The shop is the fallback when the check above passed it by, or the task names no map items,
  // and no item was resolved.
  if (!shopItemUid.empty()) return ShowShopPointer(shopItemUid, alias, pointerDuration, hidePopup);
  if (const auto actions = As<IActionQuestDescription>(questDescription);
      actions && !actions->IndicationActions().empty()) {
    // The task's own actions come before its coordinates, and no lens arrow is started for them.
    ActionExtensions::Run(actions->IndicationActions());
    if (hidePopup) hidePopup();
    return;
  }
  if (const auto cell = LensCell(questDescription)) {
    ShowQuestLocationCoordinatePointerCommand{
        .AxialPosition = *cell,
        .PointerAlias = alias,
        .PointerTimeout = LensArrowTimeout(questDescription, alias, pointerDuration),
        .PivotId = questDescription->IndicationPivotId()}
        .Execute()
        .Forget();
    if (hidePopup) hidePopup();
    return;
  }
  // An empty callback keeps the popup open after the action when the caller asked for that.
  TryRunCantFindLensAction(questDescription, hidePopupOnCantFindLens ? hidePopup : Action());
}

// Looks for the same kinds of target as the lens click but shows nothing. The not-found action
// does not count as a target, so a task that has only that gives false.
bool QuestUtility::IsItemCanFindOnMap(const Ref<IQuestDescription>& questDescription) {
  if (!questDescription) return false;
  if (TryGetLocationItem(questDescription)) return true;
  if (const auto shop = As<IShopItemQuestDescription>(questDescription); shop && !shop->ShopItemUid().empty())
    return true;
  if (const auto actions = As<IActionQuestDescription>(questDescription);
      actions && !actions->IndicationActions().empty())
    return true;
  const auto coordinates = As<ICoordinatesQuestDescription>(questDescription);
  return coordinates && (!coordinates->LensTileCoordinates().empty() || !coordinates->LensCoordinates().empty());
}

// The popup is hidden only after an action has run; without one, it stays open.
void QuestUtility::TryRunCantFindLensAction(const Ref<IQuestDescription>& questDescription, Action hidePopup) {
  const auto notFound = As<ILensNotFoundQuestDescription>(questDescription);
  const auto action = notFound ? notFound->CantFindLensItemAction() : nullptr;
  if (!action) return;
  action->Run();
  if (hidePopup) hidePopup();
}

// Searches from the most explicit wish to the loosest: items the description hands over, its first
// config, order givers, templates with states, configs, contracts. The first hit wins, so moving a
// step changes the result for tasks that fill in several.
Ref<ILocationItem> QuestUtility::TryGetLocationItem(const Ref<IQuestDescription>& questDescription) {
  if (const auto overriding = As<IOverrideLocationItemsQuestDescription>(questDescription)) {
    const auto items = overriding->IndicatingLocationItems();
    // Items handed over by the description are taken as they come, with no look at distance or
    // visibility.
    if (!items.empty()) return items.front();
  }
  const auto items = Items();
  if (!items) return nullptr;
  const Vector2 focus = FocusOf(questDescription);

  if (const auto first = questDescription->LensFirstLocationItemConfig()) {
    const auto found = items->TryGetLocationItems(first->Uid());
    if (!found.empty()) {
      // The first pass finds the least distance and the second returns the first item that stands
      // at it, with a small tolerance for floating-point results. Visibility plays no part in this
      // step.
      double nearest = std::numeric_limits<double>::max();
      for (const auto& item : found) nearest = std::min(nearest, DistanceOf(item, focus));
      for (const auto& item : found)
        if (std::abs(DistanceOf(item, focus) - nearest) < 1e-6) return item;
    }
  }

  // What is in sight comes first, however much nearer a clouded item lies; of equally visible items the nearest.
  LocationItems candidates = items->GetLocationItems();
  // Later steps take the first match in this order, so the sorting is what makes that match the
  // best one. Alphas of 1, 1 and 0.5 at distances 9, 4 and 1 come out as 4, 9, 1.
  SortWith(candidates, [&](const Ref<ILocationItem>& a, const Ref<ILocationItem>& b) {
    if (a->VisibleAlpha() != b->VisibleAlpha()) return a->VisibleAlpha() > b->VisibleAlpha();
    return DistanceOf(a, focus) < DistanceOf(b, focus);
  });

  // A task about an order looks only at the givers whose customer's order stands as it asks.
  if (const auto orders = As<IQuestOrderDescription>(questDescription); orders && orders->SelectByOrderState()) {
    for (const auto& item : candidates) {
      const auto giver = As<IOrderState>(item->ActiveState());
      const auto order = giver ? giver->CurrentOrder() : nullptr;
      if (order && order->State() == orders->GetOrderState()) return item;
    }
    // The search ends with null instead of going on to the configs, because an item found there
    // would not have been checked for the state of its order.
    return nullptr;
  }

  // Pairs are tried in the description's order, so a far item of an earlier pair beats a near one
  // of a later pair.
  for (const auto& [config, states] : questDescription->LensTemplateItemUidStates()) {
    if (!config || !CheckAvailableLens(config)) continue;
    for (const auto& item : candidates)
      if (item->Model()->Uid() == config->Uid() && Contains(states, ActiveStateId(item))) return item;
  }

  if (const auto found = TryGetLocationItemFromItemConfigs(questDescription, candidates, focus)) return found;

  if (const auto contracts = As<IQuestContractDescription>(questDescription)) {
    const std::string contractId = contracts->LensContractTypeID();
    const Vector2Int cell{static_cast<int>(focus.X), static_cast<int>(focus.Y)};
    for (const auto& kind : contracts->IndicatingLocationItemsKinds()) {
      const LocationItems ofKind = items->GetOrdererLocationItems(
          cell, [&](const Ref<ILocationItem>& item) { return item->LocationItemKind() == kind; });
      // The first kind that has any item decides, and later kinds are not asked. Within it the
      // holder of the wanted contract is preferred; if no item holds it, or no contract is named,
      // the first item stands in.
      if (ofKind.empty()) continue;
      if (IsBlank(contractId)) return ofKind.front();
      for (const auto& item : ofKind)
        if (std::ranges::any_of(item->Model()->Contracts(),
                                [&](const auto& contract) { return contract->Id == contractId; }))
          return item;
      return ofKind.front();
    }
  }
  return nullptr;
}

// Relies on the items being sorted as the caller does it, by visibility and then nearness, because
// only the first match of each config enters the comparison.
Ref<ILocationItem> QuestUtility::TryGetLocationItemFromItemConfigs(const Ref<IQuestDescription>& questDescription,
                                                                   const std::vector<Ref<ILocationItem>>& locationItems,
                                                                   Vector2 axialFocusPosition) {
  const std::string state = questDescription->IndicatingLocationItemsState();
  const auto configs = questDescription->IndicatingLocationItemConfigs();
  Ref<ILocationItem> best;
  double bestDistance = std::numeric_limits<double>::max();
  for (const auto& config : configs) {
    if (!config || !CheckAvailableLens(config)) continue;
    const auto found = std::ranges::find_if(locationItems, [&](const Ref<ILocationItem>& item) {
      return item->Model()->Uid() == config->Uid() && (IsBlank(state) || ActiveStateId(item) == state);
    });
    if (found == locationItems.end()) continue;
    const double distance = DistanceOf(*found, axialFocusPosition);
    // Visibility outranks distance between configs as well. If the best so far has alpha 1 at
    // distance 9, a match with alpha 0.5 at 1 loses, and one with alpha 1 at 4 wins. A full tie
    // keeps the item of the earlier config.
    const bool better = !best || ((*found)->VisibleAlpha() >= best->VisibleAlpha() &&
                                  (distance < bestDistance || (*found)->VisibleAlpha() > best->VisibleAlpha()));
    if (better) {
      best = *found;
      bestDistance = distance;
    }
  }
  // The regions are also searched when wanted items do stand but in another state than the one
  // asked for.
  return best ? best : FindItemInLockedRegions(configs);
}

// In the town, a wanted item that does not stand yet may lie behind a locked region: the lens points at the region.
Ref<ILocationItem> QuestUtility::FindItemInLockedRegions(const std::vector<Ref<BaseLocationItemConfig>>& configs) {
  if (LocationUtility::GetCurrentLocationType() != LocationType::Town) return nullptr;
  const auto items = Items();
  if (!items) return nullptr;
  const auto isWanted = [&](const RegionUnlockItemConfig& unlock) {
    return unlock.LocationItemConfig && std::ranges::any_of(configs, [&](const Ref<BaseLocationItemConfig>& config) {
             return config && config->Uid() == unlock.LocationItemConfig->Uid();
           });
  };
  for (const auto& item : items->GetLocationItems()) {
    const auto config = As<LocationItemConfig>(item->Config());
    if (!config) continue;
    const auto regions = config->GetStateConfigs<RegionStateConfig>();
    // The call to front() below needs at least one entry. Only the first region config of an item
    // is consulted.
    if (regions.empty()) continue;
    if (std::ranges::any_of(regions.front()->RegionUnlockItemConfigs(), isWanted)) return item;
  }
  return nullptr;
}

// Items are available unless their trait says otherwise. A null config passes too, so callers test
// for null before asking.
bool QuestUtility::CheckAvailableLens(const Ref<BaseLocationItemConfig>& locationItemConfig) {
  const auto trait = locationItemConfig ? locationItemConfig->TryGetTrait<AvailableForLensTrait>() : nullptr;
  return !trait || trait->IsAvailable();
}

// The threshold is inclusive: with 50 points earned, a reward at 50 is in and one at 51 is out.
Task<std::vector<Ref<ICompendiumReward>>> QuestUtility::GetUnclaimedRewards(Ref<ICompendiumQuest> compendiumQuest) {
  const int earned = co_await compendiumQuest->EarnedPoints();
  std::vector<Ref<ICompendiumReward>> unclaimed;
  for (const auto& reward : compendiumQuest->CompendiumRewards())
    if (reward && reward->CompendiumPoints() <= earned && !reward->Claimed()) unclaimed.push_back(reward);
  co_return unclaimed;
}

Task<std::vector<Ref<BaseAttachment>>> QuestUtility::GetUnclaimedAttachments(Ref<ICompendiumQuest> compendiumQuest) {
  std::vector<Ref<BaseAttachment>> attachments;
  // Attachments are joined in the order of their rewards, and equal ones are not merged.
  for (const auto& reward : co_await GetUnclaimedRewards(compendiumQuest))
    std::ranges::copy(reward->Attachments(), std::back_inserter(attachments));
  co_return attachments;
}

Ref<IQuest> QuestUtility::GetActiveQuest(const std::string& uid) {
  for (const auto& quest : GetActiveQuests())
    if (quest->Uid() == uid) return quest;
  return nullptr;
}

// Completed quests count as active beside the started ones, so a lookup by uid can return a quest
// whose tasks are done.
std::vector<Ref<IQuest>> QuestUtility::GetActiveQuests() {
  const auto quests = Session::Service::TryGet<IQuestsService>();
  return quests ? QuestExtensions::GetStartedOrCompletedQuests(quests->Quests()) : std::vector<Ref<IQuest>>();
}

// False while either service or the location's config is absent, so a caller that waits for true
// waits for all of these as well.
bool QuestUtility::AreLocationQuestsReady() {
  const auto quests = Session::Service::TryGet<IQuestsService>();
  const auto locations = Session::Service::TryGet<ILocationService>();
  const auto config = locations ? locations->GetLocationConfig() : nullptr;
  return quests && config && quests->LocationDependentProviderIsInitialized(config->Uid());
}

// Gathers the passing quests first and leaves early if there are none, then joins the lists of the
// open quest popups. With A and B passing and only A listed, B makes the answer true.
bool QuestUtility::CanShowQuestPopup(const QuestPredicate& predicate) {
  const auto service = Session::Service::TryGet<IQuestsService>();
  if (!service) return false;
  std::vector<Ref<IQuest>> quests;
  for (const auto& quest : service->Quests())
    if (quest && predicate(quest)) quests.push_back(quest);
  if (quests.empty()) return false;

  std::vector<Ref<IQuest>> listed;
  // Without a UI service nothing counts as listed, and one passing quest is enough.
  if (const auto ui = Session::Service::TryGet<IUiService>(); ui && ui->ElementsModule())
    for (const auto& handler : ui->ElementsModule()->GetHandlers(
             [](const Ref<IUiElementHandler>& handler) { return handler && Is<QuestPopupModel>(handler->Model()); }))
      if (const auto model = As<QuestPopupModel>(handler->Model()); model && model->Quests)
        std::ranges::copy(model->Quests(), std::back_inserter(listed));
  return std::ranges::any_of(quests, [&](const Ref<IQuest>& quest) { return !Contains(listed, quest); });
}

}  // namespace Tidewell
