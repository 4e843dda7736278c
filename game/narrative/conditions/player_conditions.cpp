#include <charconv>

#include "game/core/collections/lists.h"
#include "game/core/session/session_info_container.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/skins/skin_utility.h"
#include "game/narrative/conditions/condition_reads.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/profile/player/ab_testing_model.h"
#include "game/profile/player/rate_model.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {

namespace {

int64_t NowSeconds() { return ITimeService::Now().UnixSeconds(); }

// A test of one flag of the player's state.
template <auto Flag>
Task<CheckResult> StateFlag() {
  const auto state = ConditionReads::Model<IStateModel>();
  co_return CheckResult{.Result = state && ((*state).*Flag)()};
}

}  // namespace

// The player has never paid real money.
class NonPayingUserCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto state = ConditionReads::Model<IStateModel>();
    co_return CheckResult{.Result = state && state->AcquisitionTotalCost() == 0};
  }

  STORED(NonPayingUserCondition, BaseCondition);
};

// What the player paid in real money over a time until now compares with a value.
class SumPaymentsCondition : public BaseCondition {
public:
  // "7d", "12h", "30m" or "2w"; anything else is no interval, which takes every payment.
  static TimeSpan ParseInterval(std::string_view text) {
    if (text.size() < 2) return {};
    int count = 0;
    const auto number = text.substr(0, text.size() - 1);
    if (const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
        error != std::errc{} || end != number.data() + number.size())
      return {};
    switch (text.back()) {
      case 'd':
        return std::chrono::days(count);
      case 'h':
        return std::chrono::hours(count);
      case 'm':
        return std::chrono::minutes(count);
      case 'w':
        return std::chrono::days(7 * int64_t{count});
      default:
        return {};
    }
  }

private:
  Task<CheckResult> OnCheck(bool) override {
    const auto state = ConditionReads::Model<IStateModel>();
    const int64_t sum = state ? Sum(*state->RealCurrencyConsumptions()) : 0;
    co_return CheckResult{.Result = Compare(sum)};
  }

  int64_t Sum(const std::vector<RealCurrencyConsumption>& payments) const {
    const TimeSpan interval = ParseInterval(_interval);
    const int64_t since = NowSeconds() - std::chrono::duration_cast<std::chrono::seconds>(interval).count();
    int64_t sum = 0;
    for (const auto& payment : payments)
      if (interval == TimeSpan{} || static_cast<uint32_t>(payment.Date) >= since) sum += payment.Count;
    return sum;
  }

  bool Compare(int64_t sum) const {
    if (_checkOperator == "eq") return sum == _value;
    if (_checkOperator == "ne") return sum != _value;
    if (_checkOperator == "gt") return sum > _value;
    if (_checkOperator == "gte") return sum >= _value;
    if (_checkOperator == "lt") return sum < _value;
    if (_checkOperator == "lte") return sum <= _value;
    return false;
  }

  std::string _checkOperator;
  std::string _interval;
  int _value = 0;

  STORED(SumPaymentsCondition, BaseCondition, _checkOperator, _interval, _value);
};

// The last payment with real money lies no further back than a period.
class LastTimePaymentSpentCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto state = ConditionReads::Model<IStateModel>();
    const int64_t last = state ? state->LastPurchaseDate() : 0;
    co_return CheckResult{.Result = last != 0 && _period > 0 && last + _period >= NowSeconds()};
  }

  int _period = 0;  // In seconds.

  STORED(LastTimePaymentSpentCondition, BaseCondition, _period);
};

class FreeEnergyPackBoughtCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override { return StateFlag<&IStateModel::FreeEnergyPackBought>(); }
  STORED(FreeEnergyPackBoughtCondition, BaseCondition);
};

class FishQuestPreviouslyStartedCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override { return StateFlag<&IStateModel::FishQuestPreviouslyStarted>(); }
  STORED(FishQuestPreviouslyStartedCondition, BaseCondition);
};

// The player has moved an item in build mode at least once.
class IsMoverUsedCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override { return StateFlag<&IStateModel::MoverUsed>(); }
  STORED(IsMoverUsedCondition, BaseCondition);
};

class RateWindowShowedCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto rate = ConditionReads::Model<IRateModel>();
    co_return CheckResult{.Result = rate && rate->RateWindowShowed()};
  }
  STORED(RateWindowShowedCondition, BaseCondition);
};

// The player has a look to choose for some item.
class HasSkinsCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    co_return CheckResult{.Result = !SkinUtility::GetAvailableOverrideSkins().empty()};
  }
  STORED(HasSkinsCondition, BaseCondition);
};

// The game's clock lies within a span, both ends included.
class CheckCurrentTimeCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const int64_t now = NowSeconds();
    co_return CheckResult{.Result = _startTime <= now && now <= _endTime};
  }

  int64_t _startTime = 0;  // Unix seconds.
  int64_t _endTime = 0;

  STORED(CheckCurrentTimeCondition, BaseCondition, _startTime, _endTime);
};

// A value that a script wrote into the player's state, or what to answer while there is none.
class ReadPersistentDataCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto state = ConditionReads::Model<IStateModel>();
    const auto value = state ? state->TryGetPersistentData<std::string>(_key) : std::nullopt;
    co_return CheckResult{.Result = value ? *value == _value : _default};
  }

  std::string _key;
  std::string _value;
  bool _default = false;

  STORED(ReadPersistentDataCondition, BaseCondition, _key, _value, _default);
};

// A value that a script set for as long as the program runs.
class ReadTemporaryDataCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto value = SessionInfoContainer::Current().TryGetValue<std::string>(_key);
    co_return CheckResult{.Result = value && *value == _requiredValue};
  }

  std::string _key;
  std::string _requiredValue;

  STORED(ReadTemporaryDataCondition, BaseCondition, _key, _requiredValue);
};

// The player is in one of some cohorts of an A/B test.
class CheckAbTestCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto model = ConditionReads::Model<IAbTestingModel>();
    const auto cohorts = model ? model->AbTests() : nullptr;
    if (!cohorts) co_return CheckResult{};
    const auto found = cohorts->find(_abTestName);
    co_return CheckResult{.Result = found != cohorts->end() && Contains(_abTestCohorts, found->second)};
  }

  std::string _abTestName;
  std::vector<int> _abTestCohorts;

  STORED(CheckAbTestCondition, BaseCondition, _abTestName, _abTestCohorts);
};

// Holds only where it is told that this is no phone, which the game never is.
class IsMobilePlatformCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override { co_return CheckResult{.Result = !_isMobile}; }

  bool _isMobile = true;

  STORED(IsMobilePlatformCondition, BaseCondition, _isMobile);
};

REGISTER_STORED(NonPayingUserCondition);
REGISTER_STORED(SumPaymentsCondition);
REGISTER_STORED(LastTimePaymentSpentCondition);
REGISTER_STORED(FreeEnergyPackBoughtCondition);
REGISTER_STORED(FishQuestPreviouslyStartedCondition);
REGISTER_STORED(IsMoverUsedCondition);
REGISTER_STORED(RateWindowShowedCondition);
REGISTER_STORED(HasSkinsCondition);
REGISTER_STORED(CheckCurrentTimeCondition);
REGISTER_STORED(ReadPersistentDataCondition);
REGISTER_STORED(ReadTemporaryDataCondition);
REGISTER_STORED(CheckAbTestCondition);
REGISTER_STORED(IsMobilePlatformCondition);

}  // namespace Tidewell
