/*
 * Runs an expedition map's rules on top of the tiled map's: it makes the explosion and cloud
 * modules, refreshes the route as items change or energy runs out, and turns messages into
 * highlights and blasts. A blast comes in two steps: Explosion::Begin lights up the items it would
 * take, and Explosion::End has the explosion module collect them again and take them. Highlights
 * and blasts both go through CollectItemsForExplosion, so they follow the same rules. The energy
 * config is held from OnRun to OnRelease, which also drops the subscriptions.
 */
#include "game/expeditions/expedition_location_logic_provider.h"

#include <algorithm>
#include <cmath>

#include "game/commerce/bank/commands/bank_commands.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/core/messages/other_messages.h"
#include "game/expeditions/clouds/clouds_config.h"
#include "game/expeditions/clouds/expedition_location_clouds_module.h"
#include "game/expeditions/expedition_messages.h"
#include "game/expeditions/explosions/expedition_items_explosion.h"
#include "game/expeditions/items/expedition_dynamite_state.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location/grid/cell_masks.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/tiles/location_tiles_module.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/placement/base_place_controller.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/selection/location_items_highlight_module.h"
#include "game/location_items/states/state.h"
#include "game/location_items/states/state_abilities.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/services/content/commands/config_commands.h"

namespace Tidewell {

REGISTER_STORED(ExpeditionLocationLogicProvider);
REGISTER_STORED(TemporaryExpeditionLocationLogicProvider);

// Fetches the energy config before the base run is awaited, so that it is there while the map
// comes up. The route is refreshed only once that run is done.
Task<> ExpeditionLocationLogicProvider::OnRun() {
  _energyConfig = Global::Config::Consumable::GetEnergyConfig();
  co_await TiledLocationLogicProvider::OnRun();
  UpdateRoute();
}

void ExpeditionLocationLogicProvider::OnRelease() {
  // The subscriptions go first, so that no message reaches a handler while the rest is being taken
  // down.
  _subscriptions.clear();
  _energyConfig = nullptr;
  TiledLocationLogicProvider::OnRelease();
}

Task<> ExpeditionLocationLogicProvider::OnInitializeExplosionsModule() {
  auto module =
      New<ExpeditionItemsExplosionModule>(GetContext(), Ref<IExpeditionLogic>(this), LocationItemsHighlightModule());
  // The field is set before Initialize is awaited, so it already names the module during that
  // wait. The module holds this logic in turn, until its own Release lets go of it.
  _locationItemsExplosionModule = module;
  co_await module->Initialize();
}

Task<> ExpeditionLocationLogicProvider::OnInitializeCloudsModule() {
  const Ref<ICloudsConfig> config = co_await LoadFeatureConfigCommand<ICloudsConfig>("ICloudsConfig").Execute();
  auto module = New<ExpeditionLocationCloudsModule>(config, Ref<ITiledLocationLogic>(this));
  _locationCloudsModule = module;
  co_await module->Initialize();
}

// The route is set up first; then the camera is sent to the character's start cell, without
// waiting for it to arrive. A map without a character gets no camera move.
void ExpeditionLocationLogicProvider::OnPostInitialize() {
  InitializeRoute();
  if (const auto character = CharacterModule())
    FocusCameraCommand{.Target = character->StartCharacterPosition(), .ClearQuery = true}.Execute().Forget();
}

void ExpeditionLocationLogicProvider::OnUpdateLocationItem(const Ref<ILocationItem>& item) {
  // Uncovering is started but not awaited, so the route may be refreshed while it is still under
  // way.
  OnUncoverTiles().Forget();
  // A marked obstacle that has changed loses its mark before UpdateRoute runs, so that the refresh
  // does not start from an outdated choice.
  if (item == LastRouteLocationItem()) DeselectRouteLocationItem();
  UpdateRoute();
}

void ExpeditionLocationLogicProvider::OnPostRemoveLocationItems(const std::vector<Ref<ILocationItem>>&) {
  OnUncoverTiles().Forget();
  UpdateRoute();
}

// Work on the marked obstacle takes its mark away at once. The route is not refreshed here; that
// follows when the item is updated or removed.
void ExpeditionLocationLogicProvider::OnStartCharacterTask(const Ref<ILocationItem>& item) {
  if (item == LastRouteLocationItem()) DeselectRouteLocationItem();
  UpdateVisibility({item});
}

bool ExpeditionLocationLogicProvider::SkipNeighborhoodItem(const Ref<ILocationItem>& item) const {
  return item == LastRouteLocationItem();
}

// Filters the base's neighbours, sorts them by distance and cuts the list. With neighbours at
// offsets (0, 2), (1, 1) and (1, 0), the distances are 2, about 1.41 and 1, so (1, 0) and (1, 1)
// are returned in that order.
std::vector<Ref<ILocationItem>> ExpeditionLocationLogicProvider::GetNeighborhoodItems(
    const Ref<ILocationItem>& parent) {
  std::vector<Ref<ILocationItem>> items;
  // An item with an alpha below 1 is left out, as is one whose active state is not destroyable.
  for (auto& item : TiledLocationLogicProvider::GetNeighborhoodItems(parent))
    if (item->VisibleAlpha() >= 1 && Is<IDestroyableState>(item->ActiveState())) items.push_back(std::move(item));
  const Vector2Int origin = parent->Model()->AxialPosition();
  const auto distance = [origin](const Ref<ILocationItem>& item) {
    const Vector2Int delta = item->Model()->AxialPosition() - origin;
    return std::sqrt(static_cast<float>(delta.X * delta.X + delta.Y * delta.Y));
  };
  // By distance, nearest first; among equals the order found stays.
  std::vector<std::tuple<float, size_t, Ref<ILocationItem>>> byDistance;
  // The distance is worked out before the tuple takes the item over, since std::move by itself
  // moves nothing. The running index records the order found.
  for (auto& item : items) byDistance.emplace_back(distance(item), byDistance.size(), std::move(item));
  // This sort does not keep equals in order by itself, so the index decides between equal
  // distances. The items take no part in the comparison.
  std::ranges::sort(byDistance, [](const auto& a, const auto& b) {
    return std::pair(std::get<0>(a), std::get<1>(a)) < std::pair(std::get<0>(b), std::get<1>(b));
  });
  items.clear();
  for (auto& entry : byDistance) items.push_back(std::move(std::get<2>(entry)));
  if (items.size() > NEIGHBORHOOD_ITEMS_COUNT) items.resize(NEIGHBORHOOD_ITEMS_COUNT);
  return items;
}

// Adds to the result without clearing it, so the caller must pass an empty one. Without a result
// or an items provider nothing is collected. The explosion module comes back here through
// IExpeditionLogic.
void ExpeditionLocationLogicProvider::CollectItemsForExplosion(Vector2Int axialPosition, uint32_t damage,
                                                               const Ref<LocationExplodingItems>& result) {
  if (!result || !LocationItemsProvider()) return;
  CollectExpeditionItemsForExplosion(LocationItemsProvider()->GetLocationItems(), axialPosition, damage, *result);
}

// A dry run of a blast, which fills a collection of its own and changes no item. GetAllItems
// copies the references out, so the returned list outlives the Dispose.
std::vector<Ref<ILocationItem>> ExpeditionLocationLogicProvider::GetHighlightItems(Vector2Int axialPosition,
                                                                                   uint32_t damage) {
  const auto exploding = New<LocationExplodingItems>();
  CollectItemsForExplosion(axialPosition, damage, exploding);
  auto items = exploding->GetAllItems();
  exploding->Dispose();
  return items;
}

// If the config has several dynamite states, the first one decides.
uint32_t ExpeditionLocationLogicProvider::TryGetDynamiteDamage(const Ref<BaseLocationItemConfig>& config) {
  if (!config) return 0;
  const auto dynamites = config->GetStateConfigs<ExpeditionDynamiteStateConfig>();
  return dynamites.empty() ? 0 : dynamites.front()->Damage();
}

// Show and Hide get the controller's pointer here and the item model's in the message handlers, so
// a highlight is taken down under the same name as it was put up.
void ExpeditionLocationLogicProvider::UpdateHighlight(const Ref<IPlaceLocationItemController>& controller) {
  const Ref<ILocationItemsHighlightModule> highlight = LocationItemsHighlightModule();
  if (!highlight || !LocationGrid() || !LocationTilesModule()) return;
  const Vector2Int cell = LocationGrid()->GetAxialPosition(controller->WorldPosition());
  const auto& config = controller->LocationItemConfig();
  if (!LocationTilesModule()->CanPlace(cell, config)) return highlight->Hide(controller.Get());
  // Where nothing is in reach, the last highlight stays.
  const auto items = GetHighlightItems(cell, TryGetDynamiteDamage(config));
  if (!items.empty()) highlight->Show(controller.Get(), items);
}

// A cheat that sets off a blast where the map is double-clicked. It needs the cheat service and an
// integer ClickBomb value. The blast is given no item model, so it has no highlight to hide.
void ExpeditionLocationLogicProvider::OnDoubleClick(const Ref<IClickTarget>& target) {
  const auto explosions = LocationItemsExplosionModule();
  if (!explosions || !CheatUtility::Service() || !LocationGrid() || !LocationTilesModule()) return;
  const auto worldTarget = As<WorldClickTarget>(target);
  if (!worldTarget) return;
  const auto damage = CheatUtility::GetCheat(CheatParameters::ClickBomb).TryGet<int>();
  if (!damage) return;
  const Vector2Int cell = LocationGrid()->GetAxialPosition(worldTarget->WorldPosition);
  // A negative cheat value is raised to 0 before the cast, as -1 would otherwise become a damage
  // of 4294967295.
  if (LocationTilesModule()->PositionIsClickable(cell, true))
    explosions->Explode(cell, static_cast<uint32_t>(std::max(0, *damage)), nullptr);
}

// The subscriptions are kept in the list until OnRelease clears it. A second call before that
// would add them again, and each message would then be handled twice.
void ExpeditionLocationLogicProvider::OnSubscribe() {
  namespace Expedition = Message::Expedition;
  using Self = ExpeditionLocationLogicProvider;
  _subscriptions.push_back(Expedition::Explosion::Begin::Subscribe(this, &Self::OnExplosionBegin));
  _subscriptions.push_back(Expedition::Explosion::End::Subscribe(this, &Self::OnExplosionEnd));
  _subscriptions.push_back(Expedition::Highlight::Begin::Subscribe(this, &Self::OnHighlightBegin));
  _subscriptions.push_back(Expedition::Highlight::End::Subscribe(this, &Self::OnHighlightEnd));
  _subscriptions.push_back(Expedition::NotEnoughtEnergy::Subscribe(this, &Self::OnNotEnoughEnergy));
  _subscriptions.push_back(Message::Location::OutOfEnergy::Subscribe(this, &Self::UpdateRoute));
  _subscriptions.push_back(Message::Other::Event::Subscribe(this, &Self::OnEvent));
}

// Only lights up the items; nothing is taken yet. The blast collects afresh when it ends, so what
// it takes can differ from what was lit if items changed in between.
void ExpeditionLocationLogicProvider::OnExplosionBegin(const Message::Expedition::Explosion::Begin& message) {
  if (const auto highlight = LocationItemsHighlightModule())
    highlight->Show(message.LocationItemModel.Get(), GetHighlightItems(message.AxialPosition, message.Damage));
}

// Only a blast of this map's own item: one lit on an island that the player has left ends after the next map is in.
void ExpeditionLocationLogicProvider::OnExplosionEnd(const Message::Expedition::Explosion::End& message) {
  const auto items = LocationItemsProvider();
  // A message without a model finds no source, and so sets off nothing here.
  const auto source =
      items && message.LocationItemModel ? items->TryGetLocationItem(message.LocationItemModel->ItemId()) : nullptr;
  // The id alone is not enough, since an item of another map may carry the same one; the model
  // must be the very same object.
  if (const auto explosions = LocationItemsExplosionModule();
      explosions && source && source->Model() == message.LocationItemModel)
    explosions->Explode(message.AxialPosition, message.Damage, message.LocationItemModel);
}

void ExpeditionLocationLogicProvider::OnHighlightBegin(const Message::Expedition::Highlight::Begin& message) {
  if (const auto highlight = LocationItemsHighlightModule())
    highlight->Show(message.LocationItemModel.Get(), GetHighlightItems(message.AxialPosition, message.RangeByDamage));
}

void ExpeditionLocationLogicProvider::OnHighlightEnd(const Message::Expedition::Highlight::End& message) {
  if (const auto highlight = LocationItemsHighlightModule()) highlight->Hide(message.LocationItemModel.Get());
}

void ExpeditionLocationLogicProvider::OnNotEnoughEnergy() {
  // The bank runs on by itself; closing it is no failure of ours.
  BuyBankConsumableCommand{.ItemConsumableConfig = _energyConfig}.Execute().Forget();
  // Runs at once and not after the purchase, as the command above is not awaited.
  UpdateRoute();
}

// This message serves many events, so the handler picks its own by the exact name.
void ExpeditionLocationLogicProvider::OnEvent(const Message::Other::Event& message) {
  if (message.EventName == "ALL_ENERGY_SPENT") UpdateRoute();
}

}  // namespace Tidewell
