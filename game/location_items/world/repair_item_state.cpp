/*
 * Runs an item that waits for the player to pay for its repair. Entering reads the price and
 * rewards, from the item's own data or else the config, and only then builds the bubble and the
 * popup from them. A tap opens the popup and moves the camera to the item; the popup's button
 * pays, grants the rewards, records removed items and leaves through the Repaired exit. Price and
 * rewards are read once per entry and shared by bubble, popup and payment, so what is shown agrees
 * with what is taken.
 */
#include "game/location_items/world/repair_item_state.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/render/sprite.h"
#include "game/core/log/log.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/processes/context.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/consumables/lens/find_location_item_with_tool_command.h"
#include "game/location/camera/camera_focus_handler.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/data/item_data_entries.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/items/removed_location_items_model.h"
#include "game/ui/bubbles/simple_bubbles.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/tooltips/tooltip_utility.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(RepairStateConfig);

namespace {

// A key made only of spaces, tabs or line breaks counts as blank and gives the fallback; any other
// key is returned as it is, untrimmed.
std::string OrDefault(const std::string& key, const char* fallback) {
  return key.find_first_not_of(" \t\r\n") == std::string::npos ? fallback : key;
}

}  // namespace

// Both parameters are taken by value, since the coroutine goes on using them after its awaits,
// when the caller's own objects may be gone.
Task<RepairTerms> ReadRepairTerms(Ref<ILocationItemModel> model, std::vector<ConsumableInfo> configCost) {
  RepairTerms terms;
  // Goods whose uid has no known config are left out of the price. Of three entries with one
  // unknown, the other two make the whole price; the config's cost steps in only when none is
  // left, and is never mixed with the item's own.
  if (const auto entry = TryGetData<DataRequire>(*model, model->State()))
    for (const auto& item : entry->Items())
      if (const auto config = co_await ConsumableUtility::TryGetConsumableConfigByUid(item.Uid()))
        terms.Requirements.push_back({.ItemConsumableConfig = config, .Count = item.Count()});
  if (terms.Requirements.empty()) terms.Requirements = std::move(configCost);
  if (const auto entry = TryGetData<DataGive>(*model, model->State()))
    for (const auto& item : entry->Items()) {
      // A negative count would turn a reward into a loss, so the entry is logged and dropped, and
      // the rest are still read.
      if (item.Count() < 0) {
        Log::Error(Format("Negative reward count, item: {0}, reward: {1}, count: {2}", model->Uid(), item.Uid(),
                          item.Count()));
        continue;
      }
      if (const auto config = co_await ConsumableUtility::TryGetConsumableConfigByUid(item.Uid()))
        terms.Rewards.push_back(New<ItemConsumableAttachment>(config, item.Count()));
    }
  co_return terms;
}

Ref<IState> RepairStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<RepairItemState>(model, item);
}

std::vector<AssetUid> RepairStateConfig::GetConfigAssets() const {
  return SetAssets({_overrideViewReference, _overrideBubble, _buyClip, _clickClip});
}

// A repair that asks nothing would be free.
std::vector<std::string> RepairStateConfig::Validate() const {
  if (_repairCostConsumables.empty()) return {"_repairCostConsumables has no entry"};
  return {};
}

std::vector<Ref<BaseAttachment>> RepairItemState::GetAttachments() {
  std::vector<Ref<BaseAttachment>> list;
  GetAttachmentsTo(list);
  return list;
}

// Appends to the list without clearing it, so a caller can gather several sources in one list. The
// order is fixed: config first, then the item's own rewards.
void RepairItemState::GetAttachmentsTo(std::vector<Ref<BaseAttachment>>& list) {
  if (const auto& container = Config().GetAttachmentContainer())
    for (auto& attachment : container->GetAttachments()) list.push_back(std::move(attachment));
  for (const auto& reward : _specificRewards) list.push_back(Cast<BaseAttachment>(reward));
}

Task<> RepairItemState::OnEnter() {
  RepairTerms terms = co_await ReadRepairTerms(Model(), Config().RepairCostConsumables());
  _requirements = std::move(terms.Requirements);
  _specificRewards = std::move(terms.Rewards);
  // The reading above may wait for configs, and the state can be left in the meantime. Building
  // the bubble and popup then would leave them standing with no OnExit to come for them.
  if (!IsEntered()) co_return;

  // ShowBubble is public and may have made a bubble while the terms were being read, so that one
  // is disposed before the member is given another.
  ResetBubble();
  _completeBuildBubble = New<SimpleUiElementPresenter<CompleteBuildBubbleModel>>(
      CreateCompleteBuildBubbleModel(nullptr), Config().OverrideBubble());
  _repairWindowPresenter = New<SimpleUiElementPresenter<SpendConsumablePopupModel>>(CreateRepairItemPopupModel(),
                                                                                    Config().OverrideViewReference());
  _clicks = _view->ClickEvent().Subscribe(this, &RepairItemState::OnClick);
  // An item already in full view shows its bubble now; otherwise OnVisibilityChanged does so once
  // the item is usable.
  if (VisibleAlpha() >= 1 && !_completeBuildBubble->IsVisible()) ShowCompleteBuildBubble();
  CompositeDisposable += Message::LocationItem::UpdateVisibility::Subscribe(
      this, [this](const Message::LocationItem::UpdateVisibility& update) { OnVisibilityChanged(update.Items); }, 0);
}

void RepairItemState::OnExit() {
  _clicks = {};
  ResetBubble();
  DisposeAll(_repairWindowPresenter);
}

// The handler belongs to the bubble being shown, so both go together. A handler left behind would
// have OnClick ask a disposed bubble for its view.
void RepairItemState::ResetBubble() {
  DisposeAll(_completeBuildBubble);
  _completeBuildBubbleHandler = nullptr;
}

// A null action makes a tap on the bubble act like a tap on the item. Any other action replaces
// that for the bubble alone, as the click on the item stays bound to OnClick.
Ref<CompleteBuildBubbleModel> RepairItemState::CreateCompleteBuildBubbleModel(Action clickAction) {
  const auto model = NewBubbleModel<CompleteBuildBubbleModel>(_view, PivotType::Top);
  model->ShowCheckmark = Config().ShowBubbleCheckMark();
  model->DescriptionKey = Config().BubbleLocalizationKey();
  model->Consumables = _requirements;
  model->OnClick = clickAction ? std::move(clickAction) : Bind(this, &RepairItemState::OnClick);
  model->OnPivotAdded = Bind(_view, &BaseView::AddPivot);
  model->OnPivotRemoved = Bind(_view, &BaseView::RemovePivot);
  model->UseIconFromConsumable = Config().UseBubbleIconFromConsumable();
  // The icon is captured by value, so the callback holds its own reference and doesn't reach back
  // into the config.
  if (Config().OverrideBubbleIcon()) model->Icon = [icon = Config().OverrideBubbleIcon()] { return icon; };
  return model;
}

Ref<SpendConsumablePopupModel> RepairItemState::CreateRepairItemPopupModel() {
  const auto popup = New<SpendConsumablePopupModel>();
  popup->ButtonClick = Bind(this, [this] { TryRepair().Forget(); });
  popup->Consumables = _requirements;
  popup->HeaderLocalizationKey = Config().HeaderLocalizationKey();
  popup->BodyLocalizationKey = OrDefault(Config().DescriptionLocalizationKey(), "build_building");
  popup->IsEmptyBody = Config().IsEmptyDescription();
  popup->ButtonLocalizationKey = OrDefault(Config().ButtonLocalizationKey(), "unfinished_buildings.popups.build.ok");
  popup->LensClick = Bind(this, &RepairItemState::OnLens);
  // As the lens searches: from the anchor's kind of item when there is one, else from here.
  popup->LensFrom =
      Config().LensAnchorItemUid().empty()
          ? Model()->AxialPosition()
          : SelectLocationItemCommand{.AxialItemUid = Config().LensAnchorItemUid()}.CalculateAxialPosition();
  popup->DisableBuyMissings = Config().DisableBuyMissings();
  popup->ShowCurrentAmount = true;
  popup->Behaviour = Config().SpendConsumablesButtonBehaviour();
  return popup;
}

// Everything the repair grants, for a template with room to show the pay before the spend: a good that both the config
// and the item's own rewards give stands once, with both counts. The config's chances are drawn at the first showing,
// and the repair gives that draw; an item that only enters draws nothing, which leaves the drops that follow a start
// as they were.
std::vector<Ref<IItemAttachment>> RepairItemState::RewardsToShow() {
  // Item attachments go in first, each on its own; consumables are summed by config and follow in
  // the order first met. If the config gives 20 of a good and the item's own rewards 30 of the
  // same, one entry of 50 is shown.
  std::vector<Ref<IItemAttachment>> rewards;
  std::vector<std::pair<Ref<IItemConfig>, int>> goods;
  for (const auto& attachment : GetAttachments()) {
    if (auto item = As<IItemAttachment>(attachment)) {
      rewards.push_back(std::move(item));
      continue;
    }
    const auto consumable = As<IItemConsumableAttachment>(attachment);
    // Attachments that are neither items nor consumables with a config have nothing to draw here
    // and are left out of the display only; TryRepair still processes them.
    if (!consumable || !consumable->GetItemConsumableConfig()) continue;
    const Ref<IItemConfig> config = consumable->GetItemConsumableConfig();
    const auto same = std::ranges::find(goods, config, &std::pair<Ref<IItemConfig>, int>::first);
    if (same != goods.end())
      same->second += consumable->Count();
    else
      goods.emplace_back(config, consumable->Count());
  }
  for (const auto& [config, count] : goods) rewards.push_back(New<ItemAttachment>(config, count));
  return rewards;
}

// The handler arrives through a callback and may come later or not at all, which is why OnClick
// tests it before use.
void RepairItemState::ShowCompleteBuildBubble() {
  _completeBuildBubble->ShowTarget(
      Bind(this, [this](Ref<IUiElementHandler> handler) { _completeBuildBubbleHandler = std::move(handler); }));
}

// The click action is fixed when the bubble's model is made, so a new action needs a new bubble.
// It is shown at once only in full view, and after the repair the call does nothing.
void RepairItemState::ShowBubble(Action clickAction) {
  if (_isRepaired) return;
  ResetBubble();
  _completeBuildBubble = New<SimpleUiElementPresenter<CompleteBuildBubbleModel>>(
      CreateCompleteBuildBubbleModel(std::move(clickAction)), Config().OverrideBubble());
  if (VisibleAlpha() >= 1) ShowCompleteBuildBubble();
}

// A configured anchor wins over everything, tools included. Without one, a tool gets its own
// search, and any other good, or a null one, is looked for from this item's cell. The null test
// must precede the tool test, which dereferences the consumable.
void RepairItemState::OnLens(const Ref<ItemConsumableConfig>& consumable) {
  if (!Config().LensAnchorItemUid().empty()) {
    SelectLocationItemCommand{
        .Consumable = consumable, .AxialItemUid = Config().LensAnchorItemUid(), .ShowPointer = true, .Select = true}
        .Execute()
        .Forget();
  } else if (consumable && ConsumableUtility::IsToolConsumableItem(*consumable)) {
    FindLocationItemWithToolCommand{.Consumable = consumable, .AxialPosition = Model()->AxialPosition()}
        .Execute()
        .Forget();
  } else {
    SelectLocationItemCommand{
        .Consumable = consumable, .AxialPosition = Model()->AxialPosition(), .ShowPointer = true, .Select = true}
        .Execute()
        .Forget();
  }
}

void RepairItemState::OnClick() {
  if (_isRepaired || !_repairWindowPresenter) return;
  PlaySound(Config().ClickClip());
  // The rewards are set on the popup's existing model before each showing, so the template has
  // them when it opens.
  _repairWindowPresenter->Model()->Rewards = RewardsToShow();
  _repairWindowPresenter->ShowTarget();
  // The bubble keeps to the screen and off its buttons by itself, so it stands in sight while what it offers to mend
  // may lie under the buttons or past the edge: the camera brings the item itself, with the room over it where its
  // bubble stands, into the part of the screen that they leave free, the shortest way, while its window is open. So
  // the item stands in sight as it is mended, and the bubble over it and not aside pointing at a button.
  if (const auto outline = TapOutline(*_view)) {
    // The item's outline comes first and the bubble's place is added when there is one. With the
    // item from height 0 to 2 and the bubble from 2 to 3, the camera is asked to fit 0 to 3, and
    // also gets the two parts separately.
    std::vector<Rect> parts{*outline};
    if (const Ref<IUiElement> bubble = _completeBuildBubbleHandler ? _completeBuildBubbleHandler->View() : nullptr)
      if (const auto room = UnslidOnMap(*bubble)) parts.push_back(*room);
    // The fields are initialised in the order written, so WorldRect reads the parts before Parts
    // moves them away. Swapping the two would read an emptied vector.
    Message::Camera::Position::FocusToRect::Publish(
        {.WorldRect = parts.size() > 1 ? parts[0].Union(parts[1]) : parts[0], .Parts = std::move(parts)});
  } else if (_completeBuildBubbleHandler && IsOutsideOfScreenBounds(_completeBuildBubbleHandler)) {
    // Without an outline the bubble is the only thing to aim at, and the camera moves only if it
    // lies off the screen.
    FocusCameraCommand{_completeBuildBubbleHandler}.Execute().Forget();
  }
}

Task<> RepairItemState::TryRepair() {
  if (_isRepaired || !_repairWindowPresenter) co_return;
  // The hold lasts until the coroutine ends, through the spend and the rewards, so a second press
  // in that time returns here without paying.
  const auto paying = _paying.TryHold();
  if (!paying) co_return;
  _repairWindowPresenter->HideTarget();

  // With the confirm popup on, the spend may ask and buying what is lacking stays possible,
  // whatever DisableBuyMissings says. With it off, no popup appears and the config's
  // DisableBuyMissings applies.
  const bool asks = Config().UseConfirmPopup();
  co_await SpendConsumablesCommand{.Consumables = _requirements,
                                   .SpendReason = "resources",
                                   .SpendObjectName = Model()->Uid(),
                                   .DisablePopup = !asks,
                                   .DisableBuyMissings = !asks && Config().DisableBuyMissings(),
                                   .StillWanted = WhileEntered()}
      .Execute();
  // The state may have been left during the spend; rewards, removals and the exit are then
  // skipped.
  if (!IsEntered()) co_return;

  // Set before the rewards and the exit, so that a tap, a ShowBubble call or a visibility update
  // that they set off finds the repair done and does nothing.
  _isRepaired = true;
  PlaySound(Config().BuyClip());
  if (const auto& container = Config().GetAttachmentContainer()) ProcessAttachments(container, "repair");
  if (!_specificRewards.empty()) ProcessAttachments(_specificRewards, "repair");
  // Comes before the exit, while this state's config and context are still the current ones.
  RemoveInState();
  InvokeExit(RepairExitPoint::Repaired);
}

// Records the ids of layout items that go with the repair. With no ids configured it returns
// before looking up the model; if the location has no such model, it logs an error and the repair
// still goes on to its exit.
void RepairItemState::RemoveInState() const {
  const auto& removeItems = Config().RemoveItems();
  const uint32_t itemUid = Config().ItemUid();
  if (removeItems.empty() && itemUid == 0) return;
  const auto removed = LocationItemsUtility::TryGetRemovedItemsModel(*GetContext());
  if (!removed) {
    Log::Error(Format("The repair of {0} finds no removed items of its location", Model()->Uid()));
    return;
  }
  // The single id is added only if the list doesn't already name it: 7 with {7, 9} adds 7 and 9,
  // while 5 with {7, 9} adds 5, 7 and 9.
  if (itemUid != 0 && std::ranges::find(removeItems, itemUid) == removeItems.end()) removed->Add(itemUid);
  for (const uint32_t itemId : removeItems) removed->Add(itemId);
}

// Finds this item in the update by its ItemId, passing over null entries, and shows or hides the
// bubble by whether the item is usable. The test for a missing match has to come before IsUsable,
// which dereferences the result.
void RepairItemState::OnVisibilityChanged(const std::vector<Ref<ILocationItem>>& items) {
  const auto found = std::ranges::find_if(items, [&](const Ref<ILocationItem>& item) {
    return item && item->Model() && item->Model()->ItemId() == Model()->ItemId();
  });
  if (found == items.end() || !_completeBuildBubble || _isRepaired) return;
  if (IsUsable(**found))
    ShowCompleteBuildBubble();
  else
    _completeBuildBubble->HideTarget();
}

}  // namespace Tidewell
