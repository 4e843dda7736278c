/*
 * Counts items on the map, or looks for one in a given state, and feeds the quest interface from
 * the same settings. Each check takes its items from ConditionReads::Items and compares the
 * outcome with stored bounds, states or cells. Two of the counting classes keep the last count and
 * pass it by reference to AnswerCount, which reports a change when the number moves, so
 * OnInitialize must fill it before the first check. The state condition waits before it reads, and
 * its release cancels that wait. Two notions of state occur: the one stored in an item's model and
 * the id of its active state.
 */
#include <stdexcept>

#include "base/text/text.h"
#include "engine/loop/waits.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/tasks/task_utility.h"
#include "game/economy/consumables/lens/tool_search_config.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/states/state.h"
#include "game/narrative/conditions/compendium_task_condition.h"
#include "game/narrative/conditions/condition_reads.h"
#include "game/narrative/conditions/location_item_condition.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

namespace {

// Every uint32_t is at most this value, so the upper comparison always holds and needs no special
// case.
constexpr uint32_t NO_UPPER_BOUND = UINT32_MAX;

// A count between the bounds holds; one unlike the count last read is a change.
Task<CheckResult> AnswerCount(uint32_t count, uint32_t& last, uint32_t minCount, uint32_t maxCount) {
  // The exchange stores the new count and hands back the old one in a single step. With a last
  // count of 2, a new one of 3 and a minimum of 3, the answer is met and changed; the same count
  // at the next check is still met but no longer a change. A change is reported outside the bounds
  // too, such as from 0 to 1.
  const bool changes = count != std::exchange(last, count);
  return Answered({minCount <= count && count <= maxCount, changes});
}

// Compares the id of the active state, not the state stored in the model. A blank id is no
// wildcard here: an item without an active state matches nothing.
bool IsActiveIn(const Ref<ILocationItem>& item, const std::string& stateId) {
  const auto state = item ? item->ActiveState() : nullptr;
  return state && state->StateId() == stateId;
}

}  // namespace

std::vector<Ref<BaseLocationItemConfig>> ConfigsWithItemsIn(const std::vector<Ref<BaseLocationItemConfig>>& configs,
                                                            const std::string& stateId, bool logMissing) {
  std::vector<Ref<BaseLocationItemConfig>> passing;
  const auto items = ConditionReads::Items();
  // Without a provider the result is empty and nothing is logged, even with logMissing, because
  // then it is not known whether the items are missing.
  if (!items) return passing;
  for (const auto& config : configs) {
    if (!config) continue;
    const LocationItems found = items->TryGetLocationItems(config->Uid());
    if (found.empty() && logMissing) Log::Error("Not found items by: " + config->Uid());
    // One matching item is enough, and the config is added once however many match. The result
    // keeps the order of the list that came in.
    if (std::ranges::any_of(found, [&](const auto& item) { return IsActiveIn(item, stateId); }))
      passing.push_back(config);
  }
  return passing;
}

std::vector<Ref<BaseLocationItemConfig>> LensConfigs(const BaseCondition& condition,
                                                     const std::vector<Ref<BaseLocationItemConfig>>& configs,
                                                     const std::string& stateId) {
  // With a state the lens templates are not used at all. If only the tree of stone and tree has an
  // item in that state, the result is the tree alone. The false keeps configs without items out of
  // the log.
  if (!IsBlank(stateId)) return ConfigsWithItemsIn(configs, stateId, false);
  // A copy, because the templates are appended and the caller's list is one of its stored fields.
  std::vector<Ref<BaseLocationItemConfig>> lensConfigs = configs;
  for (const ItemTemplate& lensTemplate : condition.LensTemplates())
    lensConfigs.push_back(lensTemplate.LocationItemConfig());
  return lensConfigs;
}

// How many items of some configs, perhaps in some stored states, or of a kind, stand on the map: the usual task of
// building or placing things.
class LocationItemCountCondition final : public CompendiumTaskCondition,
                                         public virtual IProgressable,
                                         public virtual IShopItemQuestDescription,
                                         public virtual ICountProvidingCondition,
                                         public virtual ILensNotFoundQuestDescription {
public:
  // Counts afresh at each call and leaves _count untouched, so the interface may ask at any time
  // without hiding a change from the next check.
  uint32_t GetCount() const {
    const auto items = ConditionReads::Items();
    if (!items) {
      Log::Error("[LocationItemCountCondition] not found 'ILocationItemsProvider'! ");
      return 0;
    }
    // Configs and states take precedence, and the kind is used only when both lists are empty.
    // States without configs give 0, as the count goes config by config.
    if (!_states.empty() || !_locationItemConfigs.empty()) return CountOfConfigs(*items);
    if (IsBlank(_locationItemKind)) return 0;
    return static_cast<uint32_t>(items->GetLocationItemsByKind(_locationItemKind).size());
  }

  uint32_t Count() const override { return GetCount(); }
  uint32_t CurrentProgress() const override { return GetCount(); }
  // Progress runs towards the lower bound; _maxCount matters to the check alone.
  uint32_t TargetProgress() const override { return _minCount; }

  Ref<BaseConfig> IconConfig() const override { return _iconConfig; }
  std::string DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override {
    return LensConfigs(*this, _indicatingLocationItemConfigs, _indicatingLocationItemsState);
  }
  std::string IndicatingLocationItemsState() const override { return _indicatingLocationItemsState; }
  std::string CountText() const override {
    // A goal of 0 has nothing to count towards. A goal of 1 with states is about bringing one item
    // into a state, and it goes without a number as well. A goal of 1 without states, or of 3 in
    // either case, gets its text.
    if (_minCount == 0 || (_minCount == 1 && !_states.empty())) return {};
    return QuestUtility::GetCountText(GetCount(), _minCount);
  }
  bool IsVisible() const override { return _isVisible; }
  // Stricter than CountText: a goal of 1 without states has a text, but its counter is not to be
  // shown.
  bool ShowCounter() const override { return !_hideQuestCounter && _minCount > 1; }
  std::string LensAnchorItem() const override { return _lensAnchorItem; }
  std::string ShopItemUid() const override { return _shopItemUid; }
  uint32_t MinCount() const override { return _minCount; }
  Ref<IAction> CantFindLensItemAction() const override { return _cantFindLensItemAction; }

  std::vector<AssetUid> GetAssets() const override {
    return AssetsWithConfigs(BaseCondition::GetAssets(), _locationItemConfigs);
  }

private:
  // The count at the start is the baseline: items already there do not make the first check a
  // change.
  void OnInitialize() override { _count = GetCount(); }

  Task<CheckResult> OnCheck(bool) override { return AnswerCount(GetCount(), _count, _minCount, _maxCount); }

  // A missing config is a fault in the content: it is logged and nothing is counted, wherever it stands in the list.
  // Without states the index's own count of the config is the answer: quests check it at every raise, over towns of
  // thousands of items.
  uint32_t CountOfConfigs(const ILocationItemsProvider& items) const {
    uint32_t count = 0;
    // An item that is null or has no model is logged and not counted, and the count goes on with
    // the others. The state compared is the stored one.
    const auto inState = [this](const Ref<ILocationItem>& item) {
      if (!item || !item->Model()) {
        Log::Error("[LocationItemCountCondition] LocationItem in cache is null");
        return false;
      }
      return Contains(_states, item->Model()->State());
    };
    try {
      // The whole list is searched before anything is added up. For a list of a config, a null and
      // another config, the throw comes while the count is still 0, so no partial sum gets out.
      if (std::ranges::any_of(_locationItemConfigs, [](const auto& config) { return !config; }))
        throw std::runtime_error("Serialized LocationItemConfig is null");
      // The counts are added per config, so a config listed twice is counted twice.
      for (const auto& config : _locationItemConfigs) {
        count += _states.empty() ? items.CountLocationItems(config->Uid())
                                 : items.CountLocationItems(config->Uid(), inState);
      }
    } catch (const std::exception& error) {
      Log::Error(std::string("[LocationItemCountCondition] Error occured. Message: ") + error.what() +
                 ".\nStackTrace: ");
    }
    return count;
  }

  std::vector<Ref<BaseLocationItemConfig>> _locationItemConfigs;
  std::string _locationItemKind;
  uint32_t _minCount = 0;
  uint32_t _maxCount = NO_UPPER_BOUND;
  std::vector<std::string> _states;  // Stored states; empty for any.
  TextKey _descriptionLocalizationKey;
  Ref<BaseConfig> _iconConfig;
  std::vector<Ref<BaseLocationItemConfig>> _indicatingLocationItemConfigs;
  std::string _indicatingLocationItemsState;
  std::string _shopItemUid;
  bool _isVisible = true;
  bool _hideQuestCounter = false;
  std::string _lensAnchorItem;
  Ref<IAction> _cantFindLensItemAction;

  // The count last read, kept only to notice changes. It is not among the stored fields.
  uint32_t _count = 0;

  STORED(LocationItemCountCondition, CompendiumTaskCondition, _locationItemConfigs, _locationItemKind, _minCount,
         _maxCount, _states, _descriptionLocalizationKey, _iconConfig, _indicatingLocationItemConfigs,
         _indicatingLocationItemsState, _shopItemUid, _isVisible, _hideQuestCounter, _lensAnchorItem,
         _cantFindLensItemAction);
};

// An item of some configs stands in one of some stored states, perhaps at a cell. The lens and the tool search point
// at such items.
class LocationItemStateCondition final : public BaseCondition,
                                         public virtual IOverrideLocationItemsQuestDescription,
                                         public virtual ISearchLocationItemInfo {
public:
  // An exact item: its config and its cell.
  class LocationItemInfo {
  public:
    const std::string& Uid() const { return _uid; }
    int Column() const { return _column; }
    int Row() const { return _row; }
    // All three must be equal. Unlike _columnIndex and _rowIndex of the condition, a negative
    // column or row is no wildcard here.
    bool CheckLocationItem(const ILocationItemModel& model) const {
      return model.Uid() == _uid && model.Column() == _column && model.Row() == _row;
    }

  private:
    std::string _uid;
    int _column = 0;
    int _row = 0;

    STORED_RECORD(_uid, _column, _row);
  };

  Ref<BaseConfig> IconConfig() const override { return _iconConfig; }
  std::string DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override {
    // The first source that has something wins, and the lists are not merged: the configs set for
    // indicating, then those checked, then the single one. A condition with only a single config
    // thus points at that one.
    if (!_indicatingLocationItemConfigs.empty()) return _indicatingLocationItemConfigs;
    if (!_locationItemConfigs.empty()) return _locationItemConfigs;
    if (Alive(_locationItemConfig)) return {_locationItemConfig};
    return {};
  }
  std::vector<Ref<ILocationItem>> IndicatingLocationItems() const override {
    std::vector<Ref<ILocationItem>> passing;
    const auto items = ConditionReads::Items();
    if (!items) return passing;
    // A copy, because the single config is added to the list and the stored field must stay as it
    // is.
    std::vector<Ref<BaseLocationItemConfig>> configs = _locationItemConfigs;
    if (Alive(_locationItemConfig)) configs.push_back(_locationItemConfig);
    // Items pass the same test of state and cell that the check applies, so those pointed at are
    // ones that would fulfil it. The flag _checkFirstItemState has no influence here.
    for (const auto& config : configs)
      if (config)
        for (auto& item : items->TryGetLocationItems(config->Uid()))
          if (CheckLocationItemPosition(item)) passing.push_back(std::move(item));
    return passing;
  }

  std::vector<Ref<BaseLocationItemConfig>> LocationItemsConfigs() const override { return _locationItemConfigs; }
  std::vector<std::string> LocationItemsStates() const override { return _states; }

  std::vector<AssetUid> GetAssets() const override {
    auto assets = AssetsWithConfigs(BaseCondition::GetAssets(), _locationItemConfigs);
    assets = AssetsWithConfigs(std::move(assets), _indicatingLocationItemConfigs);
    // The single config goes in as a list of one. If it is not set, AssetsWithConfigs drops it.
    return AssetsWithConfigs(std::move(assets), {_locationItemConfig});
  }

  // The listed configs come first and the single one last, added only if it is not in the list
  // already, so that its items are not gathered twice. The order matters: with
  // _checkFirstItemState the first item found is the one judged.
  std::vector<std::string> GetLocationItemConfigUids() const {
    std::vector<std::string> uids;
    for (const auto& config : _locationItemConfigs)
      if (config) uids.push_back(config->Uid());
    if (Alive(_locationItemConfig) &&
        (_locationItemConfigs.empty() || !Contains(_locationItemConfigs, _locationItemConfig)))
      uids.push_back(_locationItemConfig->Uid());
    return uids;
  }

  bool CheckLocationItemPosition(const Ref<ILocationItem>& item) const {
    const auto& model = item ? item->Model() : nullptr;
    if (!model) return false;
    // The state is tested before the cell, and an exact entry in _locationItemInfos does not get
    // round it. An empty list of states accepts every state.
    if (!_states.empty() && !Contains(_states, model->State())) return false;
    // Entries for a uid replace the general cell for items of that uid. With an entry for a house
    // at 3, 4 and a _columnIndex of 7, a house passes only at 3, 4, while a tree without an entry
    // is judged by column 7.
    const auto own = std::ranges::find(_locationItemInfos, item->Uid(), &LocationItemInfo::Uid);
    // Several entries may name the same uid, such as houses at 3, 4 and at 8, 1. A match with one
    // of them is enough, not only with the first one found.
    if (own != _locationItemInfos.end())
      return own->CheckLocationItem(*model) ||
             std::ranges::any_of(_locationItemInfos, [&](const auto& info) { return info.CheckLocationItem(*model); });
    // Each axis is open on its own when negative: column 5 with row -1 accepts the whole of column
    // 5.
    return (_columnIndex < 0 || _columnIndex == model->Column()) && (_rowIndex < 0 || _rowIndex == model->Row());
  }

private:
  // Each check waits a little first, so that an item that has just changed has settled into its new state. Every
  // check has a wait of its own; a release ends them all.
  Task<CheckResult> OnCheck(bool) override {
    // Asked before the wait as well, so that without a provider the answer comes at once.
    if (!ConditionReads::Items()) co_return CheckResult{};
    // A false result means that the wait was cancelled, and the items are then no longer read.
    if (!co_await TaskUtility::CancellationDelay(100ms, _lifetime.Token())) co_return CheckResult{};
    // The provider is fetched again because it may have gone during the wait; what was seen before
    // it is not relied on.
    const auto items = ConditionReads::Items();
    if (!items) co_return CheckResult{};

    LocationItems found;
    for (const std::string& uid : GetLocationItemConfigUids())
      for (auto& item : items->TryGetLocationItems(uid)) found.push_back(std::move(item));
    // No items means not met in both modes. It also guards the front() below, which needs at least
    // one element.
    if (found.empty()) co_return CheckResult{};
    if (_checkFirstItemState) {
      // Without a state the first item cannot be judged: the test fails, which the check logs and takes as not met.
      if (_states.empty())
        throw std::invalid_argument("[LocationItemStateCondition] no state to judge the first item by");
      // In this mode only the first item and the first listed state count; the cells and the
      // further states are ignored. With the states "built" and "ready", a first item that is
      // "ready" fails.
      const auto& model = found.front()->Model();
      co_return CheckResult{.Result = model && model->State() == _states.front()};
    }
    co_return CheckResult{
        .Result = std::ranges::any_of(found, [&](const auto& item) { return CheckLocationItemPosition(item); })};
  }

  void OnRelease() override {
    BaseCondition::OnRelease();
    // Cancels the running waits and renews the source, so that checks started after a later
    // initialisation do not meet a token that is already cancelled.
    _lifetime.CancelAndRenew();
  }

  Ref<BaseConfig> _iconConfig;
  Ref<BaseLocationItemConfig> _locationItemConfig;
  std::vector<Ref<BaseLocationItemConfig>> _locationItemConfigs;
  std::vector<LocationItemInfo> _locationItemInfos;
  std::vector<std::string> _states;
  // Negative means any column, and likewise for the row below. Cell 0 is a real position.
  int _columnIndex = -1;
  int _rowIndex = -1;
  TextKey _descriptionLocalizationKey;
  std::vector<Ref<BaseLocationItemConfig>> _indicatingLocationItemConfigs;
  // Judges only the first item found, by the first entry of _states, which must then be given.
  bool _checkFirstItemState = false;

  CancellationSource _lifetime;

  STORED(LocationItemStateCondition, BaseCondition, _iconConfig, _locationItemConfig, _locationItemConfigs,
         _locationItemInfos, _states, _columnIndex, _rowIndex, _descriptionLocalizationKey,
         _indicatingLocationItemConfigs, _checkFirstItemState);
};

// How many items match some templates: at a cell, or in an active state. An item that several templates match
// counts once.
class LocationItemsCountByTemplatesCondition : public BaseCondition {
public:
  // Goes through the templates in turn and gathers the distinct items that match. With four trees
  // on the map, a template for every tree and another for the tree at 2, 5 give 4 and not 5.
  uint32_t GetCount() const {
    const auto items = ConditionReads::Items();
    if (!items) return 0;
    // Items are told apart by ItemId, since all items of a config share its uid. Each match is
    // compared with those already gathered, so the work grows with the square of the matches.
    LocationItems matched;
    for (const ItemTemplate& itemTemplate : _itemTemplates) {
      if (!itemTemplate.LocationItemConfig()) continue;  // It has no items.
      const LocationItems found = items->TryGetLocationItems(itemTemplate.LocationItemConfig()->Uid());
      for (const auto& item : found)
        if (Matches(itemTemplate, item) &&
            std::ranges::none_of(matched, [&](const auto& other) { return other->ItemId() == item->ItemId(); }))
          matched.push_back(item);
    }
    return static_cast<uint32_t>(matched.size());
  }

  std::vector<AssetUid> GetAssets() const override {
    std::vector<Ref<BaseLocationItemConfig>> configs;
    // Templates without a config put a null into this list, and AssetsWithConfigs leaves it out.
    for (const ItemTemplate& itemTemplate : _itemTemplates) configs.push_back(itemTemplate.LocationItemConfig());
    return AssetsWithConfigs(BaseCondition::GetAssets(), configs);
  }

private:
  static bool Matches(const ItemTemplate& itemTemplate, const Ref<ILocationItem>& item) {
    // A template with neither a cell nor states accepts every item of its config. A negative
    // column alone means that no cell is set; the row is not asked.
    if (itemTemplate.ColumnIndex() < 0 && itemTemplate.States().empty()) return true;
    const auto& model = item->Model();
    // The column must be set before it is compared, and an item without a model stands at no cell,
    // though it may still match by its state.
    const bool atCell = itemTemplate.ColumnIndex() >= 0 && model && model->Column() == itemTemplate.ColumnIndex() &&
                        model->Row() == itemTemplate.RowIndex();
    const bool inState =
        std::ranges::any_of(itemTemplate.States(), [&](const auto& id) { return IsActiveIn(item, id); });
    // Cell and state are alternatives, not a pair. A template with the cell 2, 5 and the state
    // "built" counts a built item elsewhere as well as an unbuilt one at 2, 5.
    return atCell || inState;
  }

  // Fills the last count first, so that AnswerCount has something to compare with at the first
  // check.
  void OnInitialize() override { _count = GetCount(); }

  Task<CheckResult> OnCheck(bool) override { return AnswerCount(GetCount(), _count, _minCount, _maxCount); }

  uint32_t _minCount = 0;
  uint32_t _maxCount = NO_UPPER_BOUND;
  std::vector<ItemTemplate> _itemTemplates;

  uint32_t _count = 0;

  STORED(LocationItemsCountByTemplatesCondition, BaseCondition, _minCount, _maxCount, _itemTemplates);
};

// How many animals the houses of some configs keep: one in each contract slot.
class AnimalCountLocationItemCondition : public LocationItemCondition, public virtual IShopItemQuestDescription {
public:
  // Adds up the contracts of the houses, not the houses: two houses with 3 and 1 contracts give 4,
  // and an empty house adds nothing. Items without a model are passed over.
  int GetCount() const {
    const auto items = ConditionReads::Items();
    if (!items) return 0;
    size_t count = 0;
    for (const auto& config : LocationItemConfigs())
      if (config)
        for (const auto& item : items->TryGetLocationItems(config->Uid()))
          if (item && item->Model()) count += item->Model()->Contracts().size();
    return static_cast<int>(count);
  }

  Ref<BaseConfig> IconConfig() const override { return _iconConfig; }
  std::string DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override {
    return _indicatingLocationItemConfigs;
  }
  std::string CountText() const override { return QuestUtility::GetCountText(GetCount(), _minCount); }
  std::string ShopItemUid() const override { return _shopItemUid; }
  uint32_t MinCount() const override { return _minCount; }
  // The lens offers the shop only while there is no house at all: more animals go into the houses there are.
  bool HasTriggerValueProvider() const override { return true; }

private:
  Task<CheckResult> OnCheck(bool) override {
    // The count is a sum of sizes and so never negative, and the cast to the unsigned type of the
    // bounds keeps its value.
    const auto count = static_cast<uint32_t>(GetCount());
    // Only the result is filled in. No earlier count is kept here, so this condition does not
    // report changes as AnswerCount does.
    co_return CheckResult{.Result = _minCount <= count && count <= _maxCount};
  }

  // Animals, not houses, and also the goal that CountText shows. Both bounds are inclusive.
  uint32_t _minCount = 0;
  uint32_t _maxCount = NO_UPPER_BOUND;
  Ref<BaseConfig> _iconConfig;
  TextKey _descriptionLocalizationKey;
  std::vector<Ref<BaseLocationItemConfig>> _indicatingLocationItemConfigs;
  std::string _shopItemUid;

  STORED(AnimalCountLocationItemCondition, LocationItemCondition, _minCount, _maxCount, _iconConfig,
         _descriptionLocalizationKey, _indicatingLocationItemConfigs, _shopItemUid);
};

REGISTER_STORED(LocationItemCountCondition);
REGISTER_STORED(LocationItemStateCondition);
REGISTER_STORED(LocationItemsCountByTemplatesCondition);
REGISTER_STORED(AnimalCountLocationItemCondition);

}  // namespace Tidewell
