/*
 * Converts contracts and contract states to and from their stored records, and checks a contract's
 * flags against its id. Every contract also gets a number at construction that is left out of the
 * record.
 */
#include "game/profile/items/contract.h"

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/log/log.h"
#include "game/core/time/time_utility.h"
#include "game/profile/items/record_json.h"

namespace Tidewell {
namespace {

int NextContractUid() {
  // Counts up from -2147483648, then -2147483647, and after -1 comes 0. Being unsigned, the
  // counter wraps round at its end, where a signed one would overflow with undefined behaviour.
  static auto next = static_cast<uint32_t>(INT32_MIN);
  return static_cast<int>(next++);
}

}  // namespace

Contract::Contract() : _uid(NextContractUid()) {}

Ref<Contract> Contract::FromJson(const Json& json) {
  auto contract = New<Contract>();
  contract->Id = json.Get<std::string>("id");
  contract->TimestampLegacy = json.Get<int64_t>("timestamp");
  contract->Complete = json.Get<bool>("complete");
  contract->Processing = json.Get<bool>("processing");
  return contract;
}

Json Contract::ToJson() const {
  return RecordJson(
      {{"id", UnlessEmpty(Id)}, {"timestamp", TimestampLegacy}, {"complete", Complete}, {"processing", Processing}});
}

Ref<Contract> Contract::Clone() const {
  // Copying through the record carries over the stored fields alone, so a new field must be in
  // both FromJson and ToJson or clones lose it. The constructor has given the clone a fresh uid,
  // which the next line replaces with the original's.
  Ref<Contract> clone = FromJson(ToJson());
  clone->_uid = _uid;
  return clone;
}

DateTime Contract::Timestamp() const { return ToDateTime(TimestampLegacy); }
void Contract::SetTimestamp(DateTime time) { TimestampLegacy = ToServerTime(time); }

bool Contract::IsEmpty() const { return IsBlank(Id); }

bool Contract::ValidateCorruptedEmpty() const {
  // An empty slot can have no work: a blank id with Processing set is logged as an error and
  // answers false.
  const bool isCorrupted = IsEmpty() && (Processing || Complete);
  if (isCorrupted) Log::Error(DescribeCorruption());
  return !isCorrupted;
}

bool Contract::ValidateCorruptedComplete() const {
  // Work is either under way or done: an id with both flags set fails here. Since this check needs
  // an id and the other a blank one, a contract never fails both.
  const bool isCorrupted = !IsEmpty() && Processing && Complete;
  if (isCorrupted) Log::Warning(DescribeCorruption());
  return !isCorrupted;
}

std::string Contract::DescribeCorruption() const {
  return Format("[{0}] Corrupted contract uid:{1}, id:{2}, processing:{3}, complete:{4}", TypeName(), _uid, Id,
                Processing, Complete);
}

Ref<ContractState> ContractState::FromJson(const Json& json) {
  return New<ContractState>(json.Get<std::string>("id"), json.Get<int>("count"), json.Get<int>("maxCount"));
}

Json ContractState::ToJson() const {
  return RecordJson({{"id", UnlessEmpty(Id)}, {"count", Count}, {"maxCount", MaxCount}});
}

}  // namespace Tidewell
