#include <algorithm>

#include "base/text/text.h"
#include "engine/loop/waits.h"
#include "game/core/tasks/task_extensions.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/narrative/conditions/compendium_task_condition.h"
#include "game/narrative/conditions/location_item_condition.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/orders/model/order_state.h"

namespace Tidewell {

// A task that counts for itself: each raise of one of its triggers adds to a counter, which is stored with the quest,
// and the task holds while the counter lies within bounds. It may start from, or follow, what other conditions count.
class OwnCounterCondition final : public CompendiumTaskCondition,
                                  public virtual IProgressable,
                                  public virtual IShopItemQuestDescription,
                                  public virtual IActionQuestDescription,
                                  public virtual IQuestContractDescription,
                                  public virtual IQuestOrderDescription,
                                  public virtual ILensNotFoundQuestDescription,
                                  public virtual IReflexHolder {
public:
  // How a raise's amount is taken from triggers that offer one.
  enum class TriggerValueExtractMethod { None, Positive, Negative, Abs };
  NESTED_ENUM_NAMES(TriggerValueExtractMethod, None, Positive, Negative, Abs);

  std::string SerializeUid() const override { return _serializeUid; }
  void SetSerializeUid(std::string uid) override { _serializeUid = std::move(uid); }

  uint32_t CurrentProgress() const override { return _count; }
  uint32_t TargetProgress() const override { return _minCount; }

  Ref<BaseConfig> IconConfig() const override { return _iconConfig; }
  std::string DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override {
    return LensConfigs(*this, _indicatingLocationItemConfigs, _indicatingLocationItemsState);
  }
  std::string IndicatingLocationItemsState() const override { return _indicatingLocationItemsState; }
  std::string CountText() const override {
    return QuestUtility::GetCountText(int64_t{_count} * _counterMultiplier, int64_t{_minCount} * _counterMultiplier);
  }
  bool ShowCounter() const override { return int64_t{_minCount} * _counterMultiplier > 1; }
  std::string IndicationPivotId() const override { return _lensPointerPivotId; }
  std::string LensAnchorItem() const override { return _lensAnchorItem; }
  bool HasTriggerValueProvider() const override {
    return std::ranges::any_of(_triggers,
                               [](const auto& trigger) { return As<IValueProvider<int>>(trigger) != nullptr; });
  }

  std::string ShopItemUid() const override { return _shopItemUid; }
  uint32_t MinCount() const override { return _minCount; }
  std::vector<Ref<IAction>> IndicationActions() const override { return _indicationActions; }
  std::vector<std::string> IndicatingLocationItemsKinds() const override { return _lensShowItemsKinds; }
  bool ShowLensOnItemsWithContract() const override { return _showLensOnItemsWithContract; }
  std::string LensContractTypeID() const override { return _lensContractTypeID; }
  std::vector<std::string> LensContractStates() const override { return _lensContractStates; }
  OrderState GetOrderState() const override { return _orderState; }
  bool SelectByOrderState() const override { return _selectByOrderState; }
  Ref<IAction> CantFindLensItemAction() const override { return _cantFindLensItemAction; }

  void ForceStop() override {
    ReflexExtensions::DeinitRecursively(_indicationActions);
    Release();
  }

  // Without a serialize uid the count is not kept.
  bool TrySerialize(Json& output) const override {
    if (!BaseCondition::TrySerialize(output)) return false;
    if (!_serializeUid.empty()) output.Set(_serializeUid, _count);
    return true;
  }

  // A stored object without the counter's member restores 0.
  bool TryDeserialize(const Json& input) override {
    if (!BaseCondition::TryDeserialize(input)) return false;
    const Json* stored = _serializeUid.empty() ? nullptr : input.Find(_serializeUid);
    _count = stored && stored->IsInteger() ? stored->As<uint32_t>() : 0;
    return true;
  }

  // The count is stored under the uid, and without one a restart loses it.
  std::vector<std::string> Validate() const {
    if (IsBlank(_serializeUid)) return {"_serializeUid: a counter needs a uid to keep its count under"};
    return {};
  }

  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets = BaseCondition::GetAssets();
    if (_nearestLocationItemConfig) assets.emplace_back(_nearestLocationItemConfig->Address());
    for (const AssetUid& asset : AssetsOf(_indicationActions)) assets.push_back(asset);
    for (const auto& condition : _counterInitializingConditions)
      if (const auto holder = As<IAssetsHolder>(condition))
        for (const AssetUid& asset : holder->GetAssets()) assets.push_back(asset);
    return AssetsWithConfigs(std::move(assets), _indicatingLocationItemConfigs);
  }

private:
  bool InRange() const { return _minCount <= _count && _count <= _maxCount; }

  void SetResult(bool result) {
    _previousCheckResult = _result;
    _result = result;
  }

  uint32_t ProvidedCount() const {
    uint32_t sum = 0;
    for (const auto& condition : _counterInitializingConditions)
      if (condition) sum += condition->Count();
    return sum;
  }

  void OnInitialize() override {
    const uint32_t provided = ProvidedCount();
    _count = _accumulate && _count != _minCount ? provided : std::max(_count, provided);
    SetResult(InRange());
    _previousCheckCount = _count;
    // Before the triggers of the host, so that the count has moved when the host checks.
    TriggerExtensions::Initialize(_triggers, GetSharedData(), Bind(this, &OwnCounterCondition::OnTrigger), 1000);
    for (const auto& action : _indicationActions)
      if (action) action->Initialize();
  }

  void OnTrigger() {
    _previousCheckCount = _count;
    _count += Amount();
    if (_accumulate && _count != _minCount) _count = ProvidedCount();
  }

  uint32_t Amount() const {
    if (IsBlank(_sharedDataKey)) return static_cast<uint32_t>(TriggerValue()) * _valueMultiplier;
    const auto& data = GetSharedData();
    const int shared = data ? data->GetValue<int>(_sharedDataKey) : 0;
    return _valueMultiplier * static_cast<uint32_t>(std::max(shared, 1));
  }

  // Each value is scaled once by the multiplier, as with every other way of counting.
  int64_t TriggerValue() const {
    if (_getValueFromTrigger == TriggerValueExtractMethod::None) return 1;
    int64_t sum = 0;
    for (const auto& trigger : _triggers) {
      const auto provider = As<IValueProvider<int>>(trigger);
      if (!provider) continue;
      const int64_t value = provider->Value();
      switch (_getValueFromTrigger) {
        case TriggerValueExtractMethod::Abs:
          sum += std::abs(value);
          break;
        case TriggerValueExtractMethod::Positive:
          sum += value > 0 ? value : 0;
          break;
        case TriggerValueExtractMethod::Negative:
          sum += value <= 0 ? -value : 0;
          break;
        case TriggerValueExtractMethod::None:
          break;
      }
    }
    return sum;
  }

  // Answers a frame later, so that every raise of this frame is counted.
  Task<CheckResult> OnCheck(bool passive) override {
    // The counters of this frame come in first. Every check of a frame shares the one frame wait, which a session's end
    // cancels; a release in between is seen from the count of releases, so that no check registers with a token of its
    // own on this path, which every raise of a quest runs. A condition gone meanwhile answers as a released one.
    const Weak<OwnCounterCondition> self(this);
    const uint64_t releases = _releases;
    try {
      co_await NextFrame();
    } catch (const CancelledError&) {
      co_return CheckResult{};
    }
    const Ref<OwnCounterCondition> alive = self.Lock();
    if (!alive || _releases != releases) co_return CheckResult{};
    if (passive) co_return CheckResult{.Result = InRange()};
    if (_result) co_return CheckResult{.Result = true};
    SetResult(InRange());
    co_return CheckResult{_result, _result || _count > _previousCheckCount};
  }

  // Its one wait is for the next frame, which the end of a session ends too.
  bool AnswersWithinFrame() const override { return true; }

  void OnRelease() override {
    BaseCondition::OnRelease();
    ++_releases;
    if (_resetCounterOnRelease) _count = 0;
    NodeExtensions::Release(_triggers);
    NodeExtensions::Release(_indicationActions);
  }

  std::string _serializeUid;
  uint32_t _minCount = 0;
  uint32_t _maxCount = UINT32_MAX;
  uint32_t _valueMultiplier = 1;
  uint32_t _counterMultiplier = 1;  // For display only.
  std::string _sharedDataKey;
  TriggerValueExtractMethod _getValueFromTrigger = TriggerValueExtractMethod::None;
  Triggers _triggers;
  std::vector<Ref<ICountProvidingCondition>> _counterInitializingConditions;
  bool _accumulate = false;
  Ref<BaseConfig> _iconConfig;
  TextKey _descriptionLocalizationKey;
  std::vector<Ref<BaseLocationItemConfig>> _indicatingLocationItemConfigs;
  std::string _indicatingLocationItemsState;
  std::string _shopItemUid;
  Ref<BaseLocationItemConfig> _nearestLocationItemConfig;  // Only loaded ahead.
  Actions _indicationActions;
  std::string _lensPointerPivotId;
  std::vector<std::string> _lensShowItemsKinds;
  bool _showLensOnItemsWithContract = false;
  std::string _lensContractTypeID;
  std::vector<std::string> _lensContractStates;
  std::string _lensAnchorItem;
  bool _selectByOrderState = false;
  OrderState _orderState = OrderState::Idle;
  bool _resetCounterOnRelease = false;
  Ref<IAction> _cantFindLensItemAction;

  uint32_t _count = 0;
  bool _result = false;
  bool _previousCheckResult = false;
  uint32_t _previousCheckCount = 0;
  uint64_t _releases = 0;  // A check that began before the latest release answers (false, false).

  // The count and what the checks last said may come with the graph too, as they stand before any raise.
  STORED(OwnCounterCondition, CompendiumTaskCondition, _count, _result, _previousCheckResult, _previousCheckCount,
         _serializeUid, _minCount, _maxCount, _valueMultiplier, _counterMultiplier, _sharedDataKey,
         _getValueFromTrigger, _triggers, _counterInitializingConditions, _accumulate, _iconConfig,
         _descriptionLocalizationKey, _indicatingLocationItemConfigs, _indicatingLocationItemsState, _shopItemUid,
         _nearestLocationItemConfig, _indicationActions, _lensPointerPivotId, _lensShowItemsKinds,
         _showLensOnItemsWithContract, _lensContractTypeID, _lensContractStates, _lensAnchorItem, _selectByOrderState,
         _orderState, _resetCounterOnRelease, _cantFindLensItemAction);
};

REGISTER_CHECKED_STORED(OwnCounterCondition);

}  // namespace Tidewell
