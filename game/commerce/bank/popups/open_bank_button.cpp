#include "base/async/scope_guard.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

// Leads from a popup that speaks of the bank, such as a bank sale's, to the bank's page of a currency: the popup
// closes, and the bank opens in its place.
class OpenBankButton final : public Component {
  void OnValidate() override {
    if (!_button) _button = Owner()->GetComponent<Button>();
  }

  void OnEnable() override {
    if (_button) WhileEnabled(_button->OnClick.Subscribe(this, [this] { Open().Forget(); }));
  }

  Task<> Open() {
    if (_opening) co_return;
    _opening = true;
    const ScopeGuard done([self = Ref<OpenBankButton>(this)] { self->_opening = false; });
    if (const auto popup = Owner()->GetComponentInParent<UiElementCore>()) popup->Hide();
    try {
      co_await BuyBankCurrencyCommand{.CommodityUid = _commodityUid}.Execute();
    } catch (const std::exception&) {
      // A bank closed without a purchase is no fault of the button's.
    }
  }

  Ref<Button> _button;
  std::string _commodityUid = "diamond";
  bool _opening = false;

  STORED(OpenBankButton, Component, _button, _commodityUid);
};

REGISTER_STORED(OpenBankButton);

}  // namespace Tidewell
