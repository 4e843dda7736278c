/*
 * Builds script nodes and items from JSON written in the test, and counts how often a trigger
 * raises.
 */
#include "tests/support/nodes_test.h"

#include "engine/assets/assets.h"

namespace Tidewell {

void NodesTest::AddKindItem(const std::string& uid, const std::string& kind) {
  SetContent("test/LocationItems/" + uid + ".json", R"({
    "$type": "LocationItemConfig", "_startStateId": "idle", "_locationItemKind": ")" +
                                                        kind + R"(",
    "_stateConfigs": [{ "$type": "TriggeredExitStateConfig", "_stateId": "idle", "_viewReference": "Views/lantern" },
                      { "$type": "TriggeredExitStateConfig", "_stateId": "out", "_viewReference": "Views/lantern_out" }] })");
}

Vector2Int NodesTest::FreeCell() {
  // Searches growing squares around (30, 30): 1 cell, then 9, then 25. There is no outer bound, so
  // the town needs a free cell.
  for (int reach = 0;; ++reach)
    for (int column = 30 - reach; column <= 30 + reach; ++column)
      for (int row = 30 - reach; row <= 30 + reach; ++row)
        if (!IsTaken({column, row})) return {column, row};
}

NodesTest::Watched NodesTest::Watch(const std::string& json, int priority) {
  return Watch(Make<ITrigger>(json), priority);
}

NodesTest::Watched NodesTest::Watch(Ref<ITrigger> trigger, int priority) {
  Watched watched{trigger};
  const auto provider = As<IValueProvider<int>>(trigger);
  TriggerExtensions::Initialize(
      trigger, Data,
      [raises = watched.Raises, values = watched.Values, provider = Weak<IValueProvider<int>>(provider)] {
        ++*raises;
        if (const auto offering = provider.Lock()) values->push_back(offering->Value());
      },
      priority);
  return watched;
}

}  // namespace Tidewell
