/*
 * Runs an animals' house in the park: its rescued animals walk around it, and its popup sells the
 * upgrades. Preparing loads the view, the family and the animals; entering builds the walk area
 * and the pathfinder, adds the animals already rescued and then listens for new rescues. The level
 * is not kept here but is the count of a consumable, so an upgrade spends the price and adds one
 * of it. Much of this waits, so the state is checked again before work goes on, and leaving
 * releases the animals before what they share.
 */
#include "game/eco_park/animals/animals_house_state.h"

#include <algorithm>

#include "base/async/task_source.h"
#include "engine/scene/scene_object.h"
#include "engine/world/grid.h"
#include "engine/world/tilemap.h"
#include "game/core/application/application_utility.h"
#include "game/core/collections/lists.h"
#include "game/core/collections/random_picks.h"
#include "game/core/session/session.h"
#include "game/eco_park/animals/animal_configs.h"
#include "game/eco_park/animals/animal_object.h"
#include "game/eco_park/animals/animal_rescue_effect_command.h"
#include "game/eco_park/animals/animals_house_popup.h"
#include "game/eco_park/eco_park_messages.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/grid/cell_masks.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/objects/location_objects_module.h"
#include "game/location/pathfinding/pathfinder.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

namespace {

// Ends at the start of the next frame.
Task<> NextFrame() {
  const TaskSource<> frame;
  // The handler holds a copy of the source and the source keeps the subscription, so the wait goes
  // on after this function has returned its task.
  frame.Keep(ApplicationUtility::FrameEvent().Subscribe([frame] { frame.Complete(); }));
  return frame.GetTask();
}

}  // namespace

REGISTER_CHECKED_STORED(AnimalsHouseStateConfig);

// Gathers the problems instead of stopping at the first, so a config with two references unset
// reports both.
std::vector<std::string> AnimalsHouseStateConfig::Validate() const {
  std::vector<std::string> errors;
  if (!_animalsFamilyConfigReference) errors.emplace_back("_animalsFamilyConfigReference: not set");
  const std::pair<const AssetReference*, const char*> references[] = {
      {&_clickClip, "_clickClip"},
      {&_buyClip, "_buyClip"},
      {&_animalsHousePopupReference, "_animalsHousePopupReference"},
      {&_animalsRescueEffectReference, "_animalsRescueEffectReference"}};
  for (const auto& [reference, name] : references)
    if (!reference->IsSet()) errors.push_back(std::string(name) + ": not set");
  return errors;
}
REGISTER_STORED(AnimalsHouseView);

Ref<IState> AnimalsHouseStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<AnimalsHouseState>(model, item);
}

std::vector<AssetUid> AnimalsHouseStateConfig::GetConfigAssets() const {
  return SetAssets({_clickClip, _buyClip, _animalsHousePopupReference, _animalsRescueEffectReference});
}

void AnimalsHouseView::OnInitialize() {
  ClickableView::OnInitialize();
  // The tilemaps serve only as data for CacheMaps and are not meant to be seen in play.
  if (_walkTilemap) _walkTilemap->Owner()->SetActive(false);
  if (_startPositionsTilemap) _startPositionsTilemap->Owner()->SetActive(false);
}

// Can be called again on the same view: the maps are rebuilt from nothing each time. OnEnter
// relies on this and calls it first without a pathfinder, then with one.
void AnimalsHouseView::Initialize(Ref<ILocationGrid> locationGrid, Ref<IPathfinder> pathfinder) {
  _locationGrid = std::move(locationGrid);
  _pathfinder = std::move(pathfinder);
  CacheMaps();
}

void AnimalsHouseView::CacheMaps() {
  _walkabilityMap.clear();
  _startPositionMap.clear();
  // The maps are already cleared here, so without a grid they are empty rather than left from an
  // earlier call.
  if (!_locationGrid || !_grid) return;
  // A cell that comes up more than once is kept once, in the place where it first appeared.
  if (_walkTilemap)
    for (const Vector2Int cell : _locationGrid->GetAxialPositions(*_walkTilemap, *_grid))
      if (std::ranges::find(_walkabilityMap, cell) == _walkabilityMap.end()) _walkabilityMap.push_back(cell);
  if (_startPositionsTilemap)
    for (const Vector2Int cell : _locationGrid->GetAxialPositions(*_startPositionsTilemap, *_grid))
      _startPositionMap.push_back(cell);
}

void AnimalsHouseView::OnRelease() {
  _walkabilityMap.clear();
  _startPositionMap.clear();
  _pathfinder = nullptr;
  _locationGrid = nullptr;
  ClickableView::OnRelease();
}

// Each step needs the one before: the level config and the animals both come from the family. A
// house without a family or a level config fails here, with its uid or the family's in the error,
// and does not go on to load animals.
Task<> AnimalsHouseState::OnPrepare() {
  _view = co_await CreateView<AnimalsHouseView>(Config().ViewReference());
  _animalsFamilyConfig = Config().AnimalsFamilyConfigReference();
  if (!_animalsFamilyConfig) throw NotFoundError("The animals house '" + Model()->Uid() + "' has no family");
  _levelConsumableConfig = _animalsFamilyConfig->LevelConfig();
  if (!_levelConsumableConfig) throw NotFoundError("The family '" + _animalsFamilyConfig->Uid() + "' has no level");
  _animalsConfigs = co_await _animalsFamilyConfig->LoadAnimals();
  _animalObjects.clear();
}

// Reads the count afresh on each call, so the level is right as soon as the consumable has been
// added. Without a config it is 0.
int AnimalsHouseState::CurrentLevel() const {
  return _levelConsumableConfig ? ConsumableUtility::GetConsumableCount(_levelConsumableConfig->Uid()) : 0;
}

// Each step raises the level by one, so the number of steps is the highest level: four steps end
// at level 4.
int AnimalsHouseState::MaxLevel() const {
  return _animalsFamilyConfig ? static_cast<int>(_animalsFamilyConfig->UpgradeHouseInfos().size()) : 0;
}

Ref<AnimalsHousePopupModel> AnimalsHouseState::CreateAnimalsHousePopupModel() {
  const auto popup = New<AnimalsHousePopupModel>();
  popup->AnimalsFamilyConfig = _animalsFamilyConfig;
  popup->Animals = _animalsConfigs;
  popup->LevelConsumableConfig = _levelConsumableConfig;
  // The levels are given as functions because the same model serves each opening of the popup;
  // plain numbers would stay as they were on entering.
  popup->CurrentUpgradeLevel = Bind(this, [this] { return CurrentLevel(); });
  popup->MaxUpgradeLevel = Bind(this, [this] { return MaxLevel(); });
  popup->OnUpgrade = Bind(this, [this] { TryUpgrade().Forget(); });
  return popup;
}

Task<> AnimalsHouseState::OnEnter() {
  // The presenter and the click come before the grid is looked up, so the popup still opens where
  // there is no grid.
  _animalsHousePopupPresenter = New<SimpleUiElementPresenter<AnimalsHousePopupModel>>(
      CreateAnimalsHousePopupModel(), Config().AnimalsHousePopupReference());
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &AnimalsHouseState::OnViewClick);

  _locationItemsProvider = Session::Provider::TryGet<ILocationItemsProvider>();
  const auto location = Session::Service::Get<ILocationService>()->Location();
  _locationGrid = location ? location->GetLocationGrid(LocationGridType::Default) : nullptr;
  // Without a grid no pathfinder is made, and the house stays without walking animals.
  if (!_locationGrid) co_return;

  _cancellationTokenSource = CancellationSource();
  // The first call only fills the maps. The walk area is built from them and the pathfinder from
  // the area, so the pathfinder can be handed over only in the second call.
  _view->Initialize(_locationGrid, nullptr);
  _walkMap = _view->WalkMap();
  // Taken anew on each entry, because TakeStartCell uses the cells up.
  _startPositionMap = _view->StartPositionMap();
  _dimension.clear();
  if (const auto item = Parent()) _dimension = FootprintCells({Model()->Column(), Model()->Row()}, item->Dimensions());
  // Shared, because the pathfinder's function and the animals hold it too.
  _walkArea = std::make_shared<AnimalsWalkArea>(_walkMap, _dimension, _animalsConfigs.size());
  // The worker reads only the area, never the grid or an object.
  _pathfinder = New<Pathfinder>([area = _walkArea](int column, int row) { return area->IsWalkable(column, row); },
                                PathfinderParameters{.Formula = HeuristicFormula::Diagonal, .Diagonals = true},
                                _cancellationTokenSource.Token());
  _view->Initialize(_locationGrid, _pathfinder);
  // Brings the area up to date before the first animal is placed; the subscriptions below keep it
  // so.
  RefreshCoveredCells();
  // The three messages are not examined: whichever item was created, removed or moved, the whole
  // walk map is checked again.
  CompositeDisposable += Message::LocationItem::Created::Subscribe(
      this, [this](const Message::LocationItem::Created&) { RefreshCoveredCells(); });
  CompositeDisposable += Message::LocationItem::Removed::Subscribe(
      this, [this](const Message::LocationItem::Removed&) { RefreshCoveredCells(); });
  CompositeDisposable += Message::LocationItem::Moved::Subscribe(
      this, [this](const Message::LocationItem::Moved&) { RefreshCoveredCells(); });

  co_await InitializeAnimals();
  // The state may have been left while the animals were loading, and a subscription made now would
  // come after its cleanup.
  if (!IsEntered()) co_return;
  CompositeDisposable += Message::EcoPark::Rescue::Subscribe(this, &AnimalsHouseState::OnMessage, 0);
}

// Copies into the walk area whether a location item stands on each cell of the walk map. This is
// how the grid's state gets to the pathfinder, which does not ask the grid itself.
void AnimalsHouseState::RefreshCoveredCells() const {
  if (!_walkArea || !_locationGrid) return;
  for (const Vector2Int cell : _walkMap)
    _walkArea->SetCovered(cell, _locationGrid->HasCellMask(cell, TownLocationCellMask::LocationItem));
}

bool AnimalsHouseState::WalkabilityGetter(int column, int row) const {
  return _walkArea && _walkArea->IsWalkable(column, row);
}

Task<> AnimalsHouseState::InitializeAnimals() {
  // One animal after another: each is awaited before the next begins, and leaving the state ends
  // the loop.
  for (const auto& animal : _animalsConfigs) {
    if (!AnimalsUtility::IsRescued(animal->Uid())) continue;
    co_await AddAnimal(animal);
    if (!IsEntered()) co_return;
  }
}

// Draws a random start cell and removes it, so the same entry is not given out twice. With three
// cells, drawing index 1 leaves the first and the third. Once the list is empty the answer is cell
// 0, 0.
Vector2Int AnimalsHouseState::TakeStartCell() {
  if (_startPositionMap.empty()) return {0, 0};
  const size_t index = RandomIndex(_startPositionMap.size());
  const Vector2Int cell = _startPositionMap[index];
  _startPositionMap.erase(_startPositionMap.begin() + static_cast<std::ptrdiff_t>(index));
  return cell;
}

Task<> AnimalsHouseState::AddAnimal(Ref<IAnimalConfig> animal) { co_await AddAnimal(animal, TakeStartCell()); }

Task<> AnimalsHouseState::AddAnimal(Ref<IAnimalConfig> animal, Vector2Int cell) {
  // Both are missing when the state has no grid, and cleared again when it is left.
  if (!_locationItemsProvider || !_pathfinder) co_return;
  const uint32_t id = _locationItemsProvider->NextLocationItemId();
  const auto object =
      New<AnimalObject>(id, animal, _pathfinder, _locationGrid, _view->GameObject(), cell, _walkMap, _walkArea);
  co_await object->Initialize();
  // The object is not in the list yet, so ReleaseAnimals could not have found it; if the state was
  // left meanwhile, it has to be released here.
  if (!IsEntered()) {
    object->Release();
    co_return;
  }
  if (const auto& objects = _locationItemsProvider->GetLocationObjectsModule()) objects->Register(object);
  _animalObjects.push_back(object);
}

void AnimalsHouseState::OnMessage(const Message::EcoPark::Rescue& message) {
  const auto& animal = message.AnimalConfig;
  if (!animal) return;
  const auto sameUid = [&](const auto& other) { return other->Uid() == animal->Uid(); };
  // An animal that already walks here is not added a second time.
  if (std::ranges::any_of(_animalObjects, [&](const auto& object) { return object->Uid() == animal->Uid(); })) return;
  const auto ours = std::ranges::find_if(_animalsConfigs, sameUid);
  // The message goes to every house that listens, so one about another family's animal is ignored.
  if (ours == _animalsConfigs.end()) return;
  StartRescue(*ours).Forget();
}

Task<> AnimalsHouseState::StartRescue(Ref<IAnimalConfig> animal) {
  // Drawn once and used for both the effect and the animal, so that the animal appears where the
  // effect played. Drawing again in the callback would give another cell.
  const Vector2Int cell = TakeStartCell();
  const Vector3 world = _locationGrid->GetWorldPosition(cell);
  co_await AnimalRescueEffectCommand(world, cell, Config().AnimalsRescueEffectReference(),
                                     Bind(this,
                                          [this, animal, cell] {
                                            // The effect can finish after the house has been left,
                                            // and then no animal is added.
                                            if (IsEntered()) AddAnimal(animal, cell).Forget();
                                          }))
      .Execute();
}

void AnimalsHouseState::OnViewClick() {
  PlaySound(Config().ClickClip());
  if (_animalsHousePopupPresenter) _animalsHousePopupPresenter->ShowTarget();
}

Task<> AnimalsHouseState::TryUpgrade() {
  // Only one upgrade runs at a time. The hold lasts as long as this local, so a tap during any of
  // the awaits below ends at the next line.
  const auto upgrading = _upgrading.TryHold();
  if (!upgrading) co_return;
  // At level 2 this asks for step 3. At the highest level there is no such step, and nothing is
  // spent.
  const auto step = _animalsFamilyConfig ? _animalsFamilyConfig->GetUpgradeItemInfo(CurrentLevel() + 1) : std::nullopt;
  if (!step) co_return;
  if (_animalsHousePopupPresenter) _animalsHousePopupPresenter->HideTarget();
  // The reward and the new level come after this await, so neither is given before the spending
  // has come back.
  co_await SpendConsumablesCommand{.Consumables = step->UpgradeCostConsumables(),
                                   .SpendReason = "resources",
                                   .SpendObjectName = Model()->Uid(),
                                   .StillWanted = WhileEntered()}
      .Execute();
  PlaySound(Config().BuyClip());
  if (const auto& reward = step->GetAttachmentContainer()) ProcessAttachments(reward, "upgrade_animals_house");
  // Awaited, so that a second tap meanwhile reads the new level only once it is written.
  co_await AddConsumablesCommand{.Consumables = {{_levelConsumableConfig, 1}},
                                 .SourceActionName = "upgrade_animals_house",
                                 .SourceObjectName = Model()->Uid()}
      .Execute();
  // The popup that was tapped hides only in the next frame: a second tap on it until then is the same tap.
  co_await NextFrame();
}

void AnimalsHouseState::ReleaseAnimals() {
  for (const auto& animal : _animalObjects) {
    // Taken out of the module before the release, so that the module does not hold a released
    // animal.
    if (_locationItemsProvider)
      if (const auto& objects = _locationItemsProvider->GetLocationObjectsModule()) objects->Unregister(animal);
    animal->Release();
  }
  _animalObjects.clear();
}

void AnimalsHouseState::OnExit() {
  // Has to be first: unregistering the animals needs the provider, which is cleared further down.
  ReleaseAnimals();
  // Cancelled before the pathfinder is disposed, so that searches holding the token are told to
  // stop first.
  _cancellationTokenSource.Cancel();
  DisposeAll(_animalsHousePopupPresenter);
  if (_pathfinder) std::exchange(_pathfinder, nullptr)->Dispose();
  // Drops only this state's share; the pathfinder's function holds its own, so the area does not
  // vanish beneath a search still ending.
  _walkArea = nullptr;
  _locationItemsProvider = nullptr;
  _locationGrid = nullptr;
}

}  // namespace Tidewell
