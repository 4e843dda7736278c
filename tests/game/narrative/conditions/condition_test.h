#pragma once

#include <string>

#include "engine/assets/assets.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/shared_data.h"
#include "tests/support/items_test.h"

namespace Tidewell {

// The real town, and conditions made from content written in the test.
class ConditionTest : public ItemsTest {
protected:
  // `Make("UserLevelCondition", R"("_level": 2)")`, initialised with `Data`.
  template <class T = BaseCondition>
  Ref<T> Make(const std::string& type, const std::string& fields = "") {
    const Ref<T> node = Load<T>(type, fields);
    NodeExtensions::Initialize(node, Data);
    return node;
  }

  // Not initialised yet, so that a test may restore it first.
  template <class T = BaseCondition>
  Ref<T> Load(const std::string& type, const std::string& fields = "") {
    const std::string address = "Tests/Condition" + std::to_string(++_made);
    AddAsset(address + ".json", R"({ "$type": ")" + type + "\"" + (fields.empty() ? "" : ", " + fields) + "}");
    return Assets::Load<T>(address);
  }

  // Two cells by two, near the fields, that nothing takes.
  static Vector2Int FreeSpot() {
    for (int reach = 0;; ++reach)
      for (int column = 24 - reach; column <= 24 + reach; ++column)
        for (int row = 24 - reach; row <= 24 + reach; ++row)
          if (!IsTaken({column, row}) && !IsTaken({column + 1, row}) && !IsTaken({column, row + 1}) &&
              !IsTaken({column + 1, row + 1}))
            return {column, row};
  }

  CheckResult Check(const Ref<ICondition>& condition, bool passive = false) { return Await(condition->Check(passive)); }

  Ref<SharedData> Data = New<SharedData>();

private:
  int _made = 0;
};

}  // namespace Tidewell
