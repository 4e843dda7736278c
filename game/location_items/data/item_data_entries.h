#pragma once

#include <string>
#include <vector>

#include "base/stored/stored.h"
#include "game/location_items/data/item_data.h"

namespace Tidewell {

// An entry that is kept as it was written, under its own key.
class Data final : public IData {
public:
  std::string Key() const override { return _key; }
  Json Value() const override { return _val; }
  void Init(const std::string& key, const Json& value) override;
  bool TryParse(const std::string& key, const Json& value) override;

private:
  std::string _key;
  Json _val;

  STORED(Data, Object, _key, _val);
};

// What one state of one item gives, as consumable uids and counts. It overrides the rewards of the item's config.
class DataGive : public IData {
public:
  struct ConsumableUidCount {
    const std::string& Uid() const { return _uid; }
    int Count() const { return _count; }

    std::string _uid;
    int _count = 0;

    STORED_RECORD(_uid, _count);
  };

  std::string Key() const override { return _stateKey + DataKey(); }
  // Uid to count, for the entries that have a uid.
  Json Value() const override;
  // Reads an object of uid to count. A count that is no whole number is left out, with an error line.
  void Init(const std::string& stateKey, const Json& value) override;
  // The same, from counts with signs: keeps only those of this entry's sign, as their size.
  bool TryParse(const std::string& stateKey, const Json& value) override;
  // What is wrong with it, for the content check; empty when nothing is.
  virtual std::vector<std::string> Validate() const;

  const std::vector<ConsumableUidCount>& Items() const { return _items; }
  const std::string& StateKey() const { return _stateKey; }

protected:
  virtual std::string DataKey() const { return "DataGive"; }
  virtual bool IsValidRawValue(int64_t value) const { return value > 0; }

private:
  std::string _stateKey;
  std::vector<ConsumableUidCount> _items;

  STORED(DataGive, Object, _stateKey, _items);
};

// What one state of one item asks of the player. In raw counts with signs, what is taken is negative.
class DataRequire final : public DataGive {
public:
  std::vector<std::string> Validate() const override { return {}; }

protected:
  std::string DataKey() const override { return "DataRequire"; }
  bool IsValidRawValue(int64_t value) const override { return value < 0; }

  STORED(DataRequire, DataGive);
};

}  // namespace Tidewell
