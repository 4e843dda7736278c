#include "game/events/underwater/ui/underwater_event_icon.h"

#include "engine/scene/scene_object.h"
#include "game/core/messages/underwater_messages.h"
#include "game/events/underwater/competition/underwater_competition.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

class UnderwaterEventLocationUiElement final : public EventLocationUiElement {
public:
  void UpdateTime() override {
    const auto module = Module();
    if (PlaceObject() && PlaceObject()->IsActiveSelf() && module && module->IsDisabledByDeadline())
      PlaceObject()->SetActive(false);
    EventLocationUiElement::UpdateTime();
  }

protected:
  Task<> OnCreateElement() override {
    co_await EventLocationUiElement::OnCreateElement();
    const auto module = Module();
    if (!module || module->IsDisabledByDeadline()) co_return;
    if (PlaceObject()) PlaceObject()->SetActive(true);
    Refresh();
    using namespace Message::Underwater;
    Disposables() += UpdateTop::Subscribe(this, [this](const UpdateTop&) { Refresh(); });
    Disposables() += GivePersonalRewards::Subscribe(this, [this](const GivePersonalRewards&) { Refresh(); });
    Disposables() += CompleteEvent::Subscribe(this, [this](const CompleteEvent&) { Owner()->SetActive(false); });
  }

private:
  Ref<IUnderwaterLocationModule> Module() const {
    return Model() ? As<IUnderwaterLocationModule>(Model()->LocationModule) : nullptr;
  }

  void Refresh() const {
    const auto module = Module();
    if (!module) return;
    if (GiftObject()) GiftObject()->SetActive(module->HasNotTakenGifts());
    const auto top = module->ActiveLocationData();
    const int place = top ? top->Position() : 0;
    if (PlaceObject()) PlaceObject()->SetActive(place != 0);
    if (PlaceText()) PlaceText()->SetText(std::to_string(place));
  }

  STORED(UnderwaterEventLocationUiElement, EventLocationUiElement);
};

REGISTER_STORED(UnderwaterEventLocationUiElement);

}  // namespace Tidewell
