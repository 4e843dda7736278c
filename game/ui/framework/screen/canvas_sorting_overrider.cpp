/*
 * Ties a canvas's sorting override to a condition: the callback handed to the triggers checks the
 * condition and switches the override on or off by its result.
 */
#include "engine/canvas/canvas.h"
#include "game/core/tasks/task_extensions.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/ui/framework/element/ui_element.h"

namespace Tidewell {

// Lifts a canvas of an element to another place in the drawing order while a condition holds.
class CanvasSortingOverrider final : public IUiFragment {
  Task<> Initialize() override {
    TriggerExtensions::Initialize(_triggers, nullptr, Bind(this, &CanvasSortingOverrider::Update));
    return {};
  }

  void Release() override { NodeExtensions::Release(_triggers); }

  Task<> Update() {
    const auto outcome = co_await SafeAwait(_condition->Check(true));
    // The canvas may go while the check is awaited, so it is tested only afterwards; with no
    // outcome the sorting stays as last set.
    if (!outcome || !Alive(_canvas)) co_return;
    _canvas->SetOverrideSorting(outcome->Result);
    // A false result only switches the override off and writes no order.
    if (outcome->Result) _canvas->SetSortingOrder(_overrideSortingOrder);
  }

  Triggers _triggers;
  Ref<ICondition> _condition;
  int _overrideSortingOrder = 0;
  Ref<Canvas> _canvas;

  STORED(CanvasSortingOverrider, Object, _triggers, _condition, _overrideSortingOrder, _canvas);
};

REGISTER_STORED(CanvasSortingOverrider);

}  // namespace Tidewell
