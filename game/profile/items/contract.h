#pragma once

#include "base/json/json.h"
#include "base/object/object.h"
#include "base/time/date_time.h"

namespace Tidewell {

// One slot of an item's work: a production run, a growing crop, a timer.
class Contract final : public virtual Object {
public:
  Contract();

  static Ref<Contract> FromJson(const Json& json);
  Json ToJson() const;

  // With the same uid.
  Ref<Contract> Clone() const;

  // Tells contracts apart while the program runs; it is not stored.
  int Uid() const { return _uid; }

  // When it is ready.
  DateTime Timestamp() const;
  void SetTimestamp(DateTime time);

  bool IsEmpty() const;
  bool IsWaiting() const { return !Id.empty() && !Processing && !Complete; }
  bool IsProcessing() const { return !Id.empty() && Processing && !Complete; }
  bool IsCompleted() const { return !Id.empty() && !Processing && Complete; }

  // False, and logged, when the flags contradict the id or each other.
  bool Validate() const { return ValidateCorruptedEmpty() && ValidateCorruptedComplete(); }
  bool ValidateCorruptedEmpty() const;
  bool ValidateCorruptedComplete() const;

  std::string Id;               // Of the contract's config; blank in an empty slot.
  int64_t TimestampLegacy = 0;  // The stored number: server seconds, or an insect house's counter.
  bool Complete = false;
  bool Processing = false;

private:
  std::string DescribeCorruption() const;

  int _uid;
};

// How many contracts of one kind an item has made, and may make.
class ContractState final : public virtual Object {
public:
  ContractState() = default;
  ContractState(std::string id, int count, int maxCount) : Id(std::move(id)), Count(count), MaxCount(maxCount) {}

  static Ref<ContractState> FromJson(const Json& json);
  Json ToJson() const;

  std::string Id;
  int Count = 0;
  int MaxCount = 0;
};

// The values that a contract is to take.
struct ContractData {
  int Uid = 0;
  std::string Id;
  DateTime Timestamp;
  bool Complete = false;
  bool Processing = false;
};

}  // namespace Tidewell
