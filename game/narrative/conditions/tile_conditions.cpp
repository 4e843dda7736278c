/*
 * Counts how many map items or tiles are out of the fog and compares the number with a target. In
 * both conditions a check calls GetCount, which rebuilds the list of what it found, keeps the
 * number for the quest texts, and on success puts the first entry into the shared data. The texts
 * therefore show the last check's number, not the map as it is now. The item condition also
 * remembers its previous result, to report when the answer flips.
 */
#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/narrative/conditions/compendium_task_condition.h"
#include "game/narrative/conditions/condition_reads.h"
#include "game/narrative/conditions/location_item_condition.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

// Enough items of some templates stand wholly out of the fog. The first of them goes into the shared data, for the
// actions that follow.
class TileOpenUnderItemCondition final : public CompendiumTaskCondition,
                                         public virtual ICoordinatesQuestDescription,
                                         public virtual ILensNotFoundQuestDescription {
public:
  Ref<BaseConfig> IconConfig() const override { return _iconConfig; }
  std::string DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override {
    return _indicatingLocationItemConfigs;
  }
  std::string IndicatingLocationItemsState() const override { return _indicatingLocationItemState; }
  std::string CountText() const override {
    if (_minCount == 1) return {};
    // A completed task shows the full target, such as 3/3, even if the last check counted fewer.
    if (IsCompleted()) return QuestUtility::GetCountText(_minCount, _minCount);
    return QuestUtility::GetCountText(GetClampedCount(), _minCount);
  }
  bool ShowCounter() const override { return !_hideQuestCounter; }
  std::string LensAnchorItem() const override { return _lensAnchorItem; }
  std::vector<Vector2Int> LensTileCoordinates() const override { return _lensTileCoordinates; }
  // Empty because this condition is configured with tile coordinates only.
  std::vector<Vector2Int> LensCoordinates() const override { return {}; }
  Ref<IAction> CantFindLensItemAction() const override { return _cantFindLensItemAction; }

  std::vector<AssetUid> GetAssets() const override {
    std::vector<Ref<BaseLocationItemConfig>> configs;
    for (const ItemTemplate& itemTemplate : _itemTemplates) configs.push_back(itemTemplate.LocationItemConfig());
    // The inner call adds the templates' configs to the base assets, the outer one the indicated
    // configs to that result.
    return AssetsWithConfigs(AssetsWithConfigs(BaseCondition::GetAssets(), configs), _indicatingLocationItemConfigs);
  }

  // The last check's count, never past the target.
  uint32_t GetClampedCount() const { return std::min(_count, _minCount); }

  // Finds them anew at every count, so that an item that has gone is never handed on.
  uint32_t GetCount() {
    // Cleared before the early return as well, so that a map without items leaves no items of an
    // earlier count behind.
    _openedLocationItems.clear();
    const auto items = ConditionReads::Items();
    if (!items) {
      // One line for a map without items, whichever counting task finds it so.
      Log::Error("[LocationItemCountCondition] not found 'ILocationItemsProvider'! ");
      return 0;
    }
    uint32_t count = 0;
    for (const ItemTemplate& itemTemplate : _itemTemplates) {
      const auto& config = itemTemplate.LocationItemConfig();
      // Has to come before the Uid() calls below and in IsOpen, which use the config without a
      // check. A dead template is skipped and the others still count.
      if (!Alive(config)) {
        Log::Warning("[TileOpenUnderItemCondition] Found item template with null config!");
        continue;
      }
      for (const auto& item : items->TryGetLocationItems(config->Uid()))
        if (IsOpen(itemTemplate, item)) {
          // Templates are counted one by one, so an item that fits two of them adds two and is
          // listed twice.
          ++count;
          _openedLocationItems.push_back(item);
        }
    }
    return count;
  }

private:
  // Expects a template whose config is alive, which GetCount makes sure of.
  static bool IsOpen(const ItemTemplate& itemTemplate, const Ref<ILocationItem>& item) {
    const auto& model = item ? item->Model() : nullptr;
    // An item still fading in, say at 0.9, does not count yet. A column or row of -1 takes any
    // position and an empty state list any state; what is set must all match.
    return model && model->Uid() == itemTemplate.LocationItemConfig()->Uid() && item->VisibleAlpha() >= 1.0f &&
           (itemTemplate.ColumnIndex() == -1 || itemTemplate.ColumnIndex() == model->Column()) &&
           (itemTemplate.RowIndex() == -1 || itemTemplate.RowIndex() == model->Row()) &&
           (itemTemplate.States().empty() || Contains(itemTemplate.States(), model->State()));
  }

  Task<CheckResult> OnCheck(bool) override {
    // GetCount only returns the number. Storing it here is what updates the quest texts.
    _count = GetCount();
    // Must be saved before _result is overwritten, or the comparison at the end would never see a
    // flip.
    _previousCheckResult = _result;
    _result = _count >= _minCount;
    // Written at each successful check, not just the first, so the entry follows the items now
    // open. With a target of 0 the list can be empty, and then null is written.
    if (_result && GetSharedData())
      GetSharedData()->SetValue(_sharedDataKey, _openedLocationItems.empty() ? nullptr : _openedLocationItems.front());
    // With a target of 2, counts of 1, 2 and 2 give the results false, true, true and the change
    // flags false, true, false.
    co_return CheckResult{_result, _result != _previousCheckResult};
  }

  Ref<BaseConfig> _iconConfig;
  TextKey _descriptionLocalizationKey;
  std::vector<Ref<BaseLocationItemConfig>> _indicatingLocationItemConfigs;
  std::string _indicatingLocationItemState;
  std::vector<Vector2Int> _lensTileCoordinates;
  std::string _sharedDataKey;
  uint32_t _minCount = 1;
  std::vector<ItemTemplate> _itemTemplates;
  bool _hideQuestCounter = false;
  std::string _lensAnchorItem;
  Ref<IAction> _cantFindLensItemAction;

  uint32_t _count = 0;
  bool _result = false;
  bool _previousCheckResult = false;
  // Filled in template order, so the front item belongs to the earliest template that has an open
  // one.
  LocationItems _openedLocationItems;

  STORED(TileOpenUnderItemCondition, CompendiumTaskCondition, _iconConfig, _descriptionLocalizationKey,
         _indicatingLocationItemConfigs, _indicatingLocationItemState, _lensTileCoordinates, _sharedDataKey, _minCount,
         _itemTemplates, _hideQuestCounter, _lensAnchorItem, _cantFindLensItemAction);
};

// Enough of some tiles, or of the tiles under some cells, are out of the fog. The cell of the first goes into the
// shared data.
class TileOpenAtCoordinatesCondition : public BaseCondition, public virtual ICoordinatesQuestDescription {
public:
  Ref<BaseConfig> IconConfig() const override { return _iconConfig; }
  std::string DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override {
    return _indicatingLocationItemConfigs;
  }
  std::string CountText() const override {
    if (_minCount == 1) return {};
    return Format("{}/{}", GetClampedCount(), _minCount);
  }
  // Needs both an icon and a description text; lacking either, the condition reports itself as not
  // visible.
  bool IsVisible() const override { return _iconConfig && !IsBlank(_descriptionLocalizationKey); }
  std::vector<Vector2Int> LensTileCoordinates() const override { return _lensTileCoordinates; }
  std::vector<Vector2Int> LensCoordinates() const override { return _lensCoordinates; }

  std::vector<AssetUid> GetAssets() const override {
    return AssetsWithConfigs(BaseCondition::GetAssets(), _indicatingLocationItemConfigs);
  }

  // The last check's count, never past the target.
  uint32_t GetClampedCount() const { return std::min(_count, _minCount); }

  // Finds them anew at every count.
  uint32_t GetCount() {
    _openedTilesCoordinates.clear();
    const auto logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
    const auto tiles = logic ? logic->LocationTilesModule() : nullptr;
    // A location whose logic is not tiled ends up here too and counts as nothing open.
    if (!tiles) return 0;
    const Vector2Int dimension = tiles->TileDimension();
    uint32_t count = 0;
    for (const Vector2Int position : _coordinates) {
      // The same numbers mean either a tile's place in the grid of tiles or a cell on the map, and
      // each reading has its own lookup.
      const auto tile = _useTileCoordinates ? tiles->GetTileByPosition(position) : tiles->GetTileByDimensions(position);
      if (!tile || tile->InClouds()) continue;
      // Each entry counts for itself: two cells under one open tile add two.
      ++count;
      // The list holds cells in both modes. With tiles of 8 by 8 cells, tile (2, 3) is kept as
      // cell (16, 24), while a position that is already a cell goes in unchanged.
      _openedTilesCoordinates.emplace_back(_useTileCoordinates ? position.X * dimension.X : position.X,
                                           _useTileCoordinates ? position.Y * dimension.Y : position.Y);
    }
    return count;
  }

private:
  // Gives the first-complete actions the same shared data that OnCheck writes the cell into;
  // OnRelease lets them go again.
  void OnInitialize() override { NodeExtensions::Initialize(FirstCompleteActions(), GetSharedData()); }

  void OnRelease() override {
    BaseCondition::OnRelease();
    NodeExtensions::Release(FirstCompleteActions());
  }

  Task<CheckResult> OnCheck(bool) override {
    _count = GetCount();
    // Below the target the shared data is left untouched, so a cell written by an earlier success
    // stays there.
    if (_count < _minCount) co_return CheckResult{};
    // The cell is stored as a pair of ints, not as a Vector2Int. With a target of 0 and no open
    // tile, the pair is (0, 0).
    if (GetSharedData())
      GetSharedData()->SetValue(
          _sharedDataKey, _openedTilesCoordinates.empty() ? std::pair<int, int>{} : _openedTilesCoordinates.front());
    co_return CheckResult{.Result = true};
  }

  std::vector<Vector2Int> _coordinates;
  std::vector<Vector2Int> _lensTileCoordinates;
  std::vector<Vector2Int> _lensCoordinates;
  // Concerns _coordinates alone; the lens has a separate list for each kind of coordinate.
  bool _useTileCoordinates = false;
  uint32_t _minCount = 1;
  std::string _sharedDataKey;
  Ref<BaseConfig> _iconConfig;
  TextKey _descriptionLocalizationKey;
  std::vector<Ref<BaseLocationItemConfig>> _indicatingLocationItemConfigs;

  uint32_t _count = 0;
  std::vector<std::pair<int, int>> _openedTilesCoordinates;

  STORED(TileOpenAtCoordinatesCondition, BaseCondition, _coordinates, _lensTileCoordinates, _lensCoordinates,
         _useTileCoordinates, _minCount, _sharedDataKey, _iconConfig, _descriptionLocalizationKey,
         _indicatingLocationItemConfigs);
};

REGISTER_STORED(TileOpenUnderItemCondition);
REGISTER_STORED(TileOpenAtCoordinatesCondition);

}  // namespace Tidewell
