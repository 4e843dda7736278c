/*
 * Answers whether quest progress has reached a wanted point: by counting triggers, by looking up
 * the state of one quest or subquest, or by searching the quests for a running one. The lookups
 * keep nothing between checks; they ask the session's quest service anew and answer false when
 * there is none. The counter keeps its own number, which an active check raises, a passive check
 * only reads, and TrySerialize and TryDeserialize carry over a save. Its description getters read
 * that same number and its target for display.
 */
#include "base/text/text.h"
#include "game/core/collections/lists.h"
#include "game/core/session/session.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/narrative/conditions/location_item_condition.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_utility.h"

namespace Tidewell {

namespace {

// One bit in common is enough: a state of 2 passes a mask of 6 (2 | 4), since 2 & 6 is 2, while a
// state of 1 does not. A zero on either side shares nothing.
template <class State>
bool SharesFlag(State state, State mask) {
  return (static_cast<int>(state) & static_cast<int>(mask)) != 0;
}

}  // namespace

// Counts its own active checks: each trigger of its host that fires adds one, or what the shared data holds under a
// key. The count is stored with the quest.
class QuestCounterCondition : public BaseCondition,
                              public virtual IProgressable,
                              public virtual IShopItemQuestDescription {
public:
  std::string SerializeUid() const override { return _serializeUid; }
  // The uid is the key of the count in the saved data, so it has to be the same at saving and at
  // loading, or TryDeserialize finds nothing.
  void SetSerializeUid(std::string uid) override { _serializeUid = std::move(uid); }

  // May pass the target: with a target of 5, a count of 4 and an increment of 3 give 7.
  uint32_t CurrentProgress() const override { return _count; }
  uint32_t TargetProgress() const override { return _minCount; }

  Ref<BaseConfig> IconConfig() const override { return _iconConfig; }
  std::string DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override {
    return _indicatingLocationItemConfigs;
  }
  std::string CountText() const override { return QuestUtility::GetCountText(_count, _minCount); }
  bool ShowCounter() const override { return _minCount > 1; }
  std::string IndicationPivotId() const override { return _pivotId; }
  Ref<BaseLocationItemConfig> LensFirstLocationItemConfig() const override { return _lensFirstLocationItemConfig; }
  std::string ShopItemUid() const override { return _shopItemUid; }
  uint32_t MinCount() const override { return _minCount; }

  bool TrySerialize(Json& output) const override {
    if (!BaseCondition::TrySerialize(output)) return false;
    output.Set(_serializeUid, _count);
    return true;
  }

  bool TryDeserialize(const Json& input) override {
    if (!BaseCondition::TryDeserialize(input)) return false;
    // Without an integer under the key the count stays as it was, and loading still succeeds.
    if (const Json* stored = input.Find(_serializeUid); stored && stored->IsInteger()) _count = stored->As<uint32_t>();
    return true;
  }

  std::vector<AssetUid> GetAssets() const override {
    return AssetsWithConfigs(BaseCondition::GetAssets(), _indicatingLocationItemConfigs);
  }

private:
  // Both ends count: with 2 and 4, the counts 2, 3 and 4 pass. With the default ends even a count
  // of 0 does.
  bool InRange() const { return _minCount <= _count && _count <= _maxCount; }

  Task<CheckResult> OnCheck(bool passive) override {
    // A passive check must leave the count alone, or merely asking for the state would advance the
    // quest.
    if (passive) co_return CheckResult{.Result = InRange()};
    // Once reached, the result holds and counting stops, so a later trigger cannot carry the count
    // past _maxCount and undo it.
    if (_result) co_return CheckResult{.Result = true};
    _count += Increment();
    _result = InRange();
    // Reports a change even while the result is still false, because the count itself has moved.
    co_return CheckResult{_result, true};
  }

  uint32_t Increment() const {
    if (IsBlank(_sharedDataKey)) return 1;
    const auto& data = GetSharedData();
    // A shared value of 5 adds 5; zero, a negative value or no shared data adds 1. The floor of 1
    // also keeps the cast to unsigned from wrapping.
    return static_cast<uint32_t>(std::max(data ? data->GetValue<int>(_sharedDataKey) : 0, 1));
  }

  std::string _serializeUid = "trigger_count";
  uint32_t _minCount = 0;
  uint32_t _maxCount = UINT32_MAX;
  std::string _sharedDataKey;
  Ref<BaseConfig> _iconConfig;
  TextKey _descriptionLocalizationKey;
  std::vector<Ref<BaseLocationItemConfig>> _indicatingLocationItemConfigs;
  std::string _shopItemUid;
  std::string _pivotId;
  Ref<BaseLocationItemConfig> _lensFirstLocationItemConfig;

  uint32_t _count = 0;
  bool _result = false;

  STORED(QuestCounterCondition, BaseCondition, _serializeUid, _minCount, _maxCount, _sharedDataKey, _iconConfig,
         _descriptionLocalizationKey, _indicatingLocationItemConfigs, _shopItemUid, _pivotId,
         _lensFirstLocationItemConfig);
};

// Another quest is in one of some states (a set of flags).
class QuestStateCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto quests = Session::Service::TryGet<IQuestsService>();
    const auto state = quests ? co_await quests->GetQuestState(_questUid) : std::nullopt;
    co_return CheckResult{.Result = state && SharesFlag(*state, _questState)};
  }

  std::string _questUid;
  QuestState _questState = QuestState::Idle;

  STORED(QuestStateCondition, BaseCondition, _questUid, _questState);
};

// Some quest of a set is running, perhaps one of a chain or one that the quest panel does not show.
class AnyQuestStartedCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto quests = Session::Service::TryGet<IQuestsService>();
    if (!quests) co_return CheckResult{};
    // Stops at the first match. The state must equal Started exactly here; it is not tested as a
    // set of flags.
    for (const auto& quest : quests->Quests())
      if (quest && Counts(*quest) && quest->CurrentState() == QuestState::Started)
        co_return CheckResult{.Result = true};
    co_return CheckResult{};
  }

  // A quest of no chain is not left out by the chain.
  bool Counts(const IQuest& quest) const {
    if (!_quests.empty() && !Contains(_quests, quest.Uid())) return false;
    // Being ignored wins over being listed: a uid in both lists does not count.
    if (Contains(_ignoredQuests, quest.Uid())) return false;
    // One foreign chain is enough to drop a quest: with _onlyChain "a", a quest in "a" and "b" is
    // left out.
    if (!_onlyChain.empty() &&
        std::ranges::any_of(quest.QuestChainUids(), [&](const std::string& chain) { return chain != _onlyChain; }))
      return false;
    return !_onlyInvisibleInPanel || !quest.ShowInPanel();
  }

  bool _onlyInvisibleInPanel = false;
  std::string _onlyChain;
  std::vector<std::string> _ignoredQuests;
  std::vector<std::string> _quests;  // Empty for all.

  STORED(AnyQuestStartedCondition, BaseCondition, _onlyInvisibleInPanel, _onlyChain, _ignoredQuests, _quests);
};

// A subquest of a quest is in one of some states (a set of flags).
class SubQuestStateCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto quests = Session::Service::TryGet<IQuestsService>();
    // Unlike the quest's own state, this one comes back at once, with nothing to await.
    const auto state = quests ? quests->GetSubQuestState(_questUid, _subQuestUid) : std::nullopt;
    co_return CheckResult{.Result = state && SharesFlag(*state, _subQuestState)};
  }

  std::string _questUid;
  std::string _subQuestUid;
  SubQuestState _subQuestState = SubQuestState::Idle;

  STORED(SubQuestStateCondition, BaseCondition, _questUid, _subQuestUid, _subQuestState);
};

REGISTER_STORED(QuestCounterCondition);
REGISTER_STORED(QuestStateCondition);
REGISTER_STORED(AnyQuestStartedCondition);
REGISTER_STORED(SubQuestStateCondition);

}  // namespace Tidewell
