/*
 * Runs the pier while its town is open: sends the player to the voyage's screen, or pays out and
 * sets ashore what a returned ship brought. Entering creates the controller that holds the voyage,
 * then the popup model that shares it, the ship's sub-model and any recorded drops to be put back.
 * A click or the voyage's icon is then judged by the controller's state and by whether the current
 * expedition holds a reward. Unloading pays first, places trophies, then boxes, tells the player,
 * and generates the next expedition. Creating items suspends the work, so after such waits the
 * code checks IsEntered() before going on.
 */
#include "game/voyages/stone_pier_state.h"

#include <algorithm>

#include "base/text/format.h"
#include "game/core/collections/random_picks.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/events/decoration/decoration_event_balance.h"
#include "game/expeditions/expedition_messages.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location_items/commands/create_item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/sub_location_item_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/queue/player_work.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/widgets/texts/flying_text_commands.h"
#include "game/voyages/expedition_controller.h"
#include "game/voyages/stone_pier_popup.h"
#include "game/voyages/stone_pier_views.h"

namespace Tidewell {

std::vector<AssetUid> StonePierStateConfig::GetConfigAssets() const { return SetAssets({_clickClip, _arriveAwayClip}); }

Ref<IState> StonePierStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<StonePierState>(model, item);
}

// The items provider is asked for with TryGet and may be null, so every later use of it is behind
// a check.
Task<> StonePierState::OnPrepare() {
  _view = co_await CreateView<StonePierView>(Config().ViewReference());
  _itemsProvider = Session::Provider::TryGet<ILocationItemsProvider>();
}

Task<> StonePierState::OnEnter() {
  _experienceConfig = Global::Config::Consumable::GetExperienceConfig();
  _coinConfig = Global::Config::Consumable::GetCoinConfig();
  _levelsManager = Session::Provider::TryGet<IUserLevelProvider>();
  // The local reference keeps the controller alive through the waits below, even if OnExit has
  // meanwhile emptied the member.
  const auto controller = _expeditionController = New<Tidewell::ExpeditionController>(
      Session::Service::TryGet<IProfileService>(), Session::Service::TryGet<ITimeService>(), _levelsManager,
      Config().ExpeditionConfig(), Config().DecorationEventBalanceConfig());
  controller->SetArriveAwayClip(Config().ArriveAwayClip());
  // Clicks are heard from here on, before the controller has finished initializing. The popup
  // model does not exist yet, and ShowPopup does nothing while it is null.
  InitializeView();
  co_await controller->Initialize();
  if (!IsEntered()) co_return;
  _view->Refresh();
  CreatePopupPresenter();
  CompositeDisposable += Message::Expedition::ExpeditionIconClicked::Subscribe(this, &StonePierState::OnIconClicked);
  // Subscribed after Initialize, so a change made during it is not heard here. GetOrAddSubModels
  // ends with UpdateShipState, which brings the ship up to date once.
  _controllerEvents += controller->ExpeditionStateChangedEvent.Subscribe(this, &StonePierState::UpdateShipState);
  _controllerEvents += controller->ExpeditionGeneratedEvent.Subscribe(this, &StonePierState::UpdateShipState);
  GetOrAddSubModels();
  co_await CheckAndCreateSubItems();
  if (!IsEntered()) co_return;
  // Moves and removals are followed only once the recorded drops have been checked and put back,
  // so the restoring itself does not strike records off the list.
  CompositeDisposable +=
      Message::LocationItem::Moved::Subscribe(this, [this](const Message::LocationItem::Moved& moved) {
        if (moved.LocationItem) CheckAndRemoveSubItem(moved.LocationItem->Model());
      });
  CompositeDisposable +=
      Message::LocationItem::Removed::Subscribe(this, [this](const Message::LocationItem::Removed& removed) {
        for (const auto& item : removed.Items) CheckAndRemoveSubItem(item.LocationItemModel);
      });
}

// The subscriptions go first, then the member is emptied before Dispose runs, so nothing the
// disposal sets off can reach UpdateShipState or find a controller through this state. Work still
// suspended sees IsEntered() turn false and stops.
void StonePierState::OnExit() {
  _controllerEvents.Clear();
  if (const auto controller = std::exchange(_expeditionController, nullptr)) controller->Dispose();
  _popupModel = nullptr;
}

void StonePierState::InitializeView() {
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &StonePierState::OnViewClick);
  _view->Setup(_expeditionController);
}

void StonePierState::CreatePopupPresenter() {
  const auto popup = _popupModel = New<StonePierPopupModel>();
  popup->Controller = _expeditionController;
  // Picked once per entry, as the same model serves every opening of the popup: the captain's
  // speech stays the same until the state is entered again.
  popup->CaptainStartingSpeech = GetRandomItem(Config().ExpeditionConfig()->CaptainStartingSpeech());
  popup->ClickClip = Config().ClickClip();
  popup->DecorationEventBalanceConfig = Config().DecorationEventBalanceConfig();
  popup->SpawnRewards = Bind(this, &StonePierState::SpawnRewards);
}

void StonePierState::ShowPopup() const {
  if (_popupModel) ShowElementCommand(_popupModel, true).Execute().Forget();
}

// Entries without a config or with a count of zero or less are dropped, and if nothing is left no
// effect is started.
void StonePierState::SpawnRewards(std::vector<ConsumableInfo> attachments) {
  EffectUtility::Attachments pieces;
  for (const auto& reward : attachments)
    if (reward.ItemConsumableConfig && reward.Count > 0)
      pieces.push_back(New<ItemConsumableAttachment>(reward.ItemConsumableConfig, reward.Count));
  if (!pieces.empty()) EffectUtility::CreateDefaultConsumableEffects(RewardsEmitter(), pieces, 0, 0.15f);
}

// True only for an idle ship: while the voyage is in any other state, what its context already
// holds does not count as ready to unload.
bool StonePierState::NeedDropReward() const {
  return _expeditionController && _expeditionController->State() == ExpeditionState::Idle &&
         _expeditionController->CurrentExpeditionContext()->HasReward();
}

void StonePierState::OnViewClick() { OnClick().Forget(); }

Task<> StonePierState::OnClick() {
  // An unloading takes several waits, and clicks made during them are dropped without a sound.
  if (!_expeditionController || _unloading.IsBusy()) co_return;
  PlaySound(Config().ClickClip());
  // The order of the checks decides the outcome. A ship that is not idle opens the popup wherever
  // it is; an idle one must be standing at the pier; without a reward it opens the popup too; with
  // one it unloads, provided the quay is clear.
  if (_expeditionController->State() != ExpeditionState::Idle) co_return ShowPopup();
  if (!_view->IsStanding()) co_return;
  if (!NeedDropReward()) co_return ShowPopup();
  // One occupied drop cell is enough to refuse the whole unloading. The player is told to clear
  // the pier and a pointer shows the item in the way.
  if (const auto blocker = HasChestOnPier()) {
    ShowFlyingTextCommand(View(), "popup.start_expedition.clear_pier", UiElementLayer::PopupText).Execute().Forget();
    ShowQuestLocationItemPointerCommand{
        .Item = blocker, .PointerAlias = HAS_CHEST_POINTER_ALIAS, .PointerTimeout = Config().HasChestPointerLifetime()}
        .Execute()
        .Forget();
    co_return;
  }
  co_await Unload();
}

// Coins and experience fly to the counters; the trophies and the boxes of goods stand on the quay.
Task<> StonePierState::Unload() {
  // Held until the coroutine ends, early returns included, so a second unloading cannot start and
  // pay the same voyage again.
  const auto unloading = _unloading.TryHold();
  if (!unloading) co_return;
  // Kept for the whole unloading, so the later steps speak of the voyage that was paid even if the
  // controller's current one changes during the waits.
  const Ref<ExpeditionContext> expedition = _expeditionController->CurrentExpeditionContext();
  // Held from before the pay, as what the voyage's experience brings (a level, a gift) would end the line unread.
  const auto read = std::make_shared<const LineBeingRead>();
  const bool goods = std::ranges::any_of(expedition->Rewards, [](const auto& reward) {
    return reward.second > 0 && As<ItemConsumableConfig>(reward.first) != nullptr;
  });
  const std::string paid = TryDropRewards();
  // Trophies and boxes draw on the same list of cells, and the trophies choose first.
  co_await TryDropChests();
  if (!IsEntered()) co_return;
  expedition->LootBoxCount = co_await TryDropBoxes();
  if (!IsEntered()) co_return;
  TellWhatTheVoyageBrought(paid, expedition->LootBoxCount, goods, read);
  SaveModel();
  Message::Expedition::PierRewardReceived::Publish(expedition);
  Message::Other::Event::Publish(std::string("collect_reward_ship"));
  // A new expedition replaces the unloaded one only if that is still current; one that took its
  // place during the waits is left alone.
  if (_expeditionController->CurrentExpeditionContext() == expedition) _expeditionController->GenerateExpedition();
}

// The voyage opens over the map where the player is, and on closing it leaves them there: only a ship that waits
// with its loot, which the icon does not open, brings the camera to the pier, where the loot is taken.
void StonePierState::OnIconClicked(const Message::Expedition::ExpeditionIconClicked&) {
  if (!_expeditionController) return;
  if (!IconOpensVoyage()) FocusCameraCommand{.Target = Model()->AxialPosition()}.Execute().Forget();
  OnScreenIconClick();
}

// Matches the cases in which OnClick opens the popup, and must change together with it. It is also
// false for an idle ship that is not yet standing, so the icon then moves the camera and opens
// nothing. Callers check the controller first.
bool StonePierState::IconOpensVoyage() const {
  return _expeditionController->State() != ExpeditionState::Idle || (_view->IsStanding() && !NeedDropReward());
}

void StonePierState::OnScreenIconClick() {
  if (_expeditionController && IconOpensVoyage()) ShowPopup();
}

// Pays the experience and coins and returns them in words for the line over the pier. Amounts of
// zero or less are taken out before both, so with 0 experience and 50 coins only the coins are
// paid and named. The homeward sums are only put into words here, not paid.
std::string StonePierState::TryDropRewards() {
  const auto& expedition = _expeditionController->CurrentExpeditionContext();
  ConsumableAttachments attachments;
  if (_experienceConfig) attachments.push_back(New<ItemConsumableAttachment>(_experienceConfig, expedition->RewardXp));
  if (_coinConfig) attachments.push_back(New<ItemConsumableAttachment>(_coinConfig, expedition->RewardCoins));
  std::erase_if(attachments, [](const auto& attachment) { return attachment->Count() <= 0; });
  if (!attachments.empty()) ProcessAttachments(attachments, "expedition_reason");
  return EffectUtility::InWords(attachments) + HomewardInWords(*expedition);
}

// The log read at sea ends where the ship turned; what came since is named beside the whole, or the whole would seem
// more than the log had said.
std::string StonePierState::HomewardInWords(const ExpeditionContext& expedition) const {
  ConsumableAttachments homeward;
  if (_experienceConfig && expedition.HomewardXp > 0)
    homeward.push_back(New<ItemConsumableAttachment>(_experienceConfig, expedition.HomewardXp));
  if (_coinConfig && expedition.HomewardCoins > 0)
    homeward.push_back(New<ItemConsumableAttachment>(_coinConfig, expedition.HomewardCoins));
  if (homeward.empty()) return {};
  return LocalizationUtility::LocalizeWithTag("voyage.back.homeward", "homeward", EffectUtility::InWords(homeward));
}

// What the whole voyage brought, said over the pier as it pays: its coins and experience, and the crates it left on
// the quay, whose goods are named when they are opened. A voyage that found no goods still leaves its one crate, empty:
// the line says so rather than promise what the crate does not hold.
void StonePierState::TellWhatTheVoyageBrought(const std::string& paid, int crates, bool goods,
                                              std::shared_ptr<const LineBeingRead> read) const {
  // Past this line there is always something to tell. Coins with two crates of goods give
  // "voyage.back.crates"; no pay and one empty crate give "voyage.back.no_goods_only"; pay without
  // crates gives plain "voyage.back".
  if (paid.empty() && crates == 0) return;
  const std::string ending = crates == 0 ? "" : goods ? ".crates" : ".no_goods";
  const std::string key = "voyage.back" + ending + (paid.empty() ? "_only" : "");
  ShowFlyingTextCommand(View(), key, false, {ValuePair("paid", paid)})
      .WithExtraLines(2)
      .HeldUntilRead(std::move(read))
      .Execute()
      .Forget();
}

Task<> StonePierState::TryDropChests() {
  // The loop waits while items are created, so it walks its own copy of the rewards. A trophy
  // without a free cell is logged and passed over, and the rest still get their turn.
  const auto rewards = _expeditionController->Reward();
  for (const auto& [config, count] : rewards) {
    const auto itemConfig = As<BaseLocationItemConfig>(config);
    if (!itemConfig) continue;
    const auto cell = FindPositionForChest();
    if (!cell) {
      Log::Warning("[Expeditions] no free cell on the quay for " + itemConfig->Uid());
      continue;
    }
    const auto model =
        co_await CreateLocationItemCommand{.Context = GetContext(), .Config = itemConfig, .AxialPosition = *cell}
            .Execute();
    if (!IsEntered()) co_return;
    if (model) AddSubItem(model);
  }
}

// The number of boxes is the place of the first threshold that the total fits under. With 7 of one
// good and thresholds 5, 10 and 20, the second fits, so there are two boxes.
std::vector<std::map<std::string, uint32_t>> SplitIntoLootBoxes(const std::vector<std::pair<std::string, int>>& goods,
                                                                const std::vector<uint32_t>& thresholds) {
  int64_t total = 0;
  std::map<std::string, uint32_t> sums;
  // A good listed more than once is added up under its uid, so it is shared out as one sum.
  for (const auto& [uid, count] : goods) {
    total += count;
    sums[uid] += static_cast<uint32_t>(std::max(0, count));
  }
  size_t boxes = 0;
  for (size_t i = 0; i < thresholds.size(); ++i)
    if (static_cast<int64_t>(thresholds[i]) >= total) {
      boxes = i + 1;
      break;
    }
  // More goods than the largest box holds still go ashore, in as many boxes as there are thresholds.
  if (boxes == 0 && total > 0) boxes = std::max<size_t>(1, thresholds.size());
  std::vector<std::map<std::string, uint32_t>> contents(boxes);
  for (const auto& [uid, sum] : sums) {
    // The division rounds down and the last box takes the remainder, so nothing is lost: 7 in two
    // boxes gives 3 and 4. With a sum smaller than the number of boxes the share is 0 and the last
    // box gets it all.
    const auto share = static_cast<uint32_t>(sum / boxes);
    for (size_t box = 0; box < boxes; ++box)
      contents[box][uid] = box + 1 < boxes ? share : sum - static_cast<uint32_t>(boxes - 1) * share;
  }
  return contents;
}

Task<int> StonePierState::TryDropBoxes() {
  std::vector<std::pair<std::string, int>> goods;
  for (const auto& [config, count] : _expeditionController->Reward())
    if (As<ItemConsumableConfig>(config)) goods.emplace_back(config->Uid(), count);
  auto contents = SplitIntoLootBoxes(goods, _expeditionController->ConsumablesMaxForEachLootBox());
  const int boxes = static_cast<int>(contents.size());
  // One box at a time, since each looks for its cell among the items already standing, the earlier
  // boxes included.
  for (auto& box : contents) {
    co_await CreateBox(std::move(box));
    if (!IsEntered()) co_return boxes;
  }
  co_return boxes;
}

Task<> StonePierState::CreateBox(std::map<std::string, uint32_t> contents) {
  const auto cell = FindPositionForChest();
  if (!cell) {
    Log::Warning("[Expeditions] no free cell on the quay for a box of goods");
    co_return;
  }
  // The box carries its contents as an object of good uid to count.
  Json data = Json::Object();
  for (const auto& [uid, count] : contents) data.Set(uid, Json(static_cast<int64_t>(count)));
  const auto model =
      co_await CreateAnyShipBoxItemCommand{.Context = GetContext(), .AxialPosition = *cell, .Data = data}.Execute();
  if (IsEntered() && model) AddSubItem(model);
}

// The pier's own model is left out, so it never blocks a drop cell. Without a provider the list is
// empty and every cell counts as free.
std::vector<Ref<ILocationItemModel>> StonePierState::LocationItemModels() const {
  std::vector<Ref<ILocationItemModel>> models;
  if (_itemsProvider)
    for (const auto& item : _itemsProvider->GetLocationItems())
      if (item && item->Model() && item->Model() != Model()) models.push_back(item->Model());
  return models;
}

// Takes the first free cell in the order of the config, or nothing when all are taken. The offsets
// are counted from the pier: with the pier at (10, 4), an offset of (1, 0) means cell (11, 4).
std::optional<Vector2Int> StonePierState::FindPositionForChest() const {
  const auto models = LocationItemModels();
  const Vector2Int pier = Model()->AxialPosition();
  for (const Vector2Int offset : Config().RewardBoxPositionOffset()) {
    const Vector2Int cell = pier + offset;
    if (std::ranges::none_of(models, [&](const auto& model) { return model->AxialPosition() == cell; })) return cell;
  }
  return std::nullopt;
}

// Looks at the same cells as FindPositionForChest, but for any item standing there, not just one
// the pier dropped. A model whose item cannot be found is passed over.
Ref<ILocationItem> StonePierState::HasChestOnPier() const {
  if (!_itemsProvider) return nullptr;
  const auto models = LocationItemModels();
  const Vector2Int pier = Model()->AxialPosition();
  for (const Vector2Int offset : Config().RewardBoxPositionOffset())
    for (const auto& model : models)
      if (model->AxialPosition() == pier + offset)
        if (const auto item = _itemsProvider->TryGetLocationItem(model->ItemId())) return item;
  return nullptr;
}

// Writes down where the drop stands and what it holds, so that CheckAndCreateSubItems can make it
// again on a later entry. The values are those of the moment of the drop.
void StonePierState::AddSubItem(const Ref<ILocationItemModel>& model) {
  const auto record = New<SubLocationItemModel>();
  record->Uid = model->Uid();
  record->State = model->State();
  record->Column = model->Column();
  record->Row = model->Row();
  record->Data = model->Data();
  record->ItemId = model->ItemId();
  Model()->SubItems().push_back(record);
  SaveModel();
}

// Once the player moves or removes a drop, the pier gives up its record; otherwise the next entry
// would find the old cell empty and create the item a second time. Items that are not the pier's
// match no record and change nothing.
void StonePierState::CheckAndRemoveSubItem(const Ref<ILocationItemModel>& model) {
  if (!model) return;
  auto& records = Model()->SubItems();
  const auto found =
      std::ranges::find_if(records, [&](const auto& record) { return record->ItemId == model->ItemId(); });
  if (found == records.end()) return;
  records.erase(found);
  SaveModel();
}

// A drop that went missing while the town was away is put back where it stood.
Task<> StonePierState::CheckAndCreateSubItems() {
  // The list is copied because it may change during the waits, but its entries are shared
  // references, so an ItemId set here reaches the model's own records.
  const auto records = Model()->SubItems();
  for (const auto& record : records) {
    const Vector2Int cell{record->Column, record->Row};
    // Read anew for each record, as the creation before it may have added an item.
    const auto models = LocationItemModels();
    const auto standing =
        std::ranges::find_if(models, [&](const auto& model) { return model->AxialPosition() == cell; });
    if (standing != models.end()) {
      // Whatever stands on the cell is taken as the drop, without comparing uids. The record takes
      // over its id, by which CheckAndRemoveSubItem will later know it.
      record->ItemId = (*standing)->ItemId();
      continue;
    }
    const auto found = co_await TryLoadLocationItemConfigCommand<ILocationItemConfig>(record->Uid).Execute();
    if (!IsEntered()) co_return;
    if (!found.Config) {
      Log::Error("[Expeditions] the quay's item \"" + record->Uid + "\" is no item");
      continue;
    }
    const auto model = co_await CreateLocationItemCommand{.Context = GetContext(),
                                                          .Config = found.Config,
                                                          .AxialPosition = cell,
                                                          .Data = record->Data,
                                                          .Contracts = record->Contracts}
                           .Execute();
    if (!IsEntered()) co_return;
    if (model) record->ItemId = model->ItemId();
  }
}

void StonePierState::GetOrAddSubModels() {
  const auto& ship = Config().ShipData();
  const auto& parts = Model()->SubModels();
  const auto found = std::ranges::find_if(parts, [&](const auto& part) { return part->uid == ship.Uid(); });
  if (found != parts.end()) {
    _ship = *found;
  } else {
    // A record whose parts hold no ship gets one, as a record without parts does.
    _ship = New<LocationItemModel>(_itemsProvider ? _itemsProvider->NextLocationItemId() : 0);
    _ship->uid = ship.Uid();
    _ship->SetFlashUid(ship.Uid());
    _ship->IsSubModel = true;
  }
  // The position comes from the config on each entry, for a found ship as well, so a changed
  // config moves the ships of existing records.
  _ship->col = ship.Column();
  _ship->row = ship.Row();
  UpdateShipState();
}

void StonePierState::UpdateShipState() {
  if (!_ship || !_expeditionController) return;
  const auto& ship = Config().ShipData();
  // Out for any state but idle, full for an idle ship with a reward, empty for the rest.
  // NeedDropReward reads the current expedition, so this must run again when a new one is
  // generated as well as when the state changes.
  const std::string& state = _expeditionController->State() != ExpeditionState::Idle ? ship.OutFlashState()
                             : NeedDropReward()                                      ? ship.FullFlashState()
                                                                                     : ship.EmptyFlashState();
  _ship->state = state;
  _ship->SetFlashState(state);
  Model()->UpdateSubModel(_ship);
  SaveModel();
}

// The item shows and cannot be dragged, as any of a visited town; the pier's own state is never entered.
Task<> PlayerStonePierStateDecorator::Enter() {
  co_await BasePlayerStateDecorator::Enter();
  // Runs after the base has entered. With a view of another type, or none, nothing more is done.
  if (const auto view = As<StonePierView>(View())) {
    if (view->BoatView()) view->BoatView()->Owner()->SetActive(false);
    for (const auto& paper : view->Papers())
      if (paper) paper->Setup(true, true);
    if (view->SeeYa()) view->SeeYa()->SetActive(false);
  }
}

REGISTER_STORED(StonePierStateConfig);
REGISTER_STORED(PlayerStonePierStateDecoratorConfig);

}  // namespace Tidewell
