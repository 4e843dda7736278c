#include <algorithm>
#include <typeinfo>

#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/shop/pointer/i_shop_pointer_module.h"
#include "game/core/session/session.h"
#include "game/location_items/pivots/pivot.h"
#include "game/narrative/pointers/base_pointer_module.h"
#include "game/narrative/pointers/pointer_models.h"
#include "game/narrative/pointers/pointer_modules.h"
#include "game/narrative/pointers/pointer_turns.h"
#include "game/social/people/panel/people_ui_element.h"
#include "game/ui/framework/behaviours/popup_behaviour.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/mark_handler.h"
#include "game/ui/targets/mark_target.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

namespace {

// A hint arrow of its own: a finger or another model built on these is no arrow that waits its turn.
bool IsArrow(const Ref<IUiElementModel>& model) {
  if (!model || model->Alias.empty()) return false;
  const IUiElementModel& held = *model;
  return typeid(held) == typeid(PointerModel) || typeid(held) == typeid(UiPointerModel);
}

bool StandsInPopup(const Ref<IUiElementModel>& model) {
  const auto onInterface = As<UiPointerModel>(model);
  return onInterface && onInterface->Layer == UiElementLayer::Popup;
}

// Where an arrow on the interface points, or nothing for one over the map.
Ref<SceneObject> InterfacePivotOf(const Ref<IUiElementModel>& arrow) {
  if (!Is<UiPointerModel>(arrow) || StandsInPopup(arrow) || !arrow->TryGetPivot) return nullptr;
  const auto pivot = As<Component>(arrow->TryGetPivot());
  return Alive(pivot) ? pivot->Owner() : nullptr;
}

// An arrow at a slot of the people bar, open over the town: the player has opened it to go on in it, so its arrow
// goes before the town's, as one in an open popup does.
bool StandsInOpenBar(const Ref<IUiElementModel>& arrow) {
  const auto pivot = InterfacePivotOf(arrow);
  const auto marks = pivot ? MarkHandler::Current() : nullptr;
  const auto target = marks ? marks->TryGetByElementType<PeopleUiElement>() : nullptr;
  const auto bar = target ? As<PeopleUiElement>(target->Element()) : nullptr;
  return bar && bar->HoldsOpen(*pivot);
}

}  // namespace

// Keeps the arrows on the screen to their turns: the leader shows, the others that take part wait out of sight.
class PointerTurnsModule final : public BasePointerModule {
public:
  explicit PointerTurnsModule(Ref<PointerTurns> turns) : _turns(std::move(turns)) {}

private:
  Task<> OnInitialize() override {
    co_await BasePointerModule::OnInitialize();
    _subscriptions += Message::Ui::Element::Shown::Subscribe(this, &PointerTurnsModule::OnShown, 0);
    _subscriptions += Message::Ui::Element::Hid::Subscribe(this, &PointerTurnsModule::OnHid, 0);
    _subscriptions += Message::Ui::Pointer::Simple::Hide::Subscribe(
        this, [this](const Message::Ui::Pointer::Simple::Hide& message) { _turns->Drop(message.Alias); }, 0);
    _subscriptions += Message::Ui::Pointer::Shop::Hide::Subscribe(
        this,
        [this] {
          for (const auto& alias : IShopPointerModule::Aliases()) _turns->Drop(alias);
        },
        0);
    _subscriptions += _turns->ChangedEvent.Subscribe(this, &PointerTurnsModule::Apply);
  }

  void OnRelease() override {
    _subscriptions.Clear();
    _arrows.clear();
    _turns->Clear();
  }

  void OnShown(const Message::Ui::Element::Shown& message) {
    // A bubble opened to be worked in says so once its show is over.
    if (!IsArrow(message.ElementModel)) return ApplyNextFrame().Forget();
    std::erase_if(_arrows,
                  [&](const Ref<IUiElementModel>& arrow) { return arrow->Alias == message.ElementModel->Alias; });
    _arrows.push_back(message.ElementModel);
    _turns->Shown(message.ElementModel->Alias,
                  StandsInPopup(message.ElementModel) || StandsInOpenBar(message.ElementModel));
    Apply();
  }

  void OnHid(const Message::Ui::Element::Hid& message) {
    if (!IsArrow(message.ElementModel)) return Apply();
    const auto gone =
        std::erase_if(_arrows, [&](const Ref<IUiElementModel>& arrow) { return arrow == message.ElementModel; });
    if (gone == 0) return;
    _turns->Hidden(message.ElementModel->Alias);
    Apply();
  }

  Task<> ApplyNextFrame() {
    co_await NextFrame();
    if (!_subscriptions.IsEmpty()) Apply();
  }

  void Apply() {
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto elements = ui ? ui->ElementsModule() : nullptr;
    if (!elements) return;
    const auto leader = _turns->Leader();
    const auto workedIn =
        _arrows.empty()
            ? Handlers{}
            : elements->GetHandlers([](const Ref<IUiElementHandler>& handler) { return IsBubbleWorkedIn(*handler); });
    const auto windows = _arrows.empty() ? Handlers{} : elements->GetHandlers(&IsWindowOverVeil);
    const bool wayGoesOnInside = std::ranges::any_of(_arrows, [&](const Ref<IUiElementModel>& arrow) {
      return !Is<PointerModel>(arrow) && PointsInto(arrow, workedIn);
    });
    for (const auto& arrow : _arrows) {
      const bool shows = (!_turns->TakesPart(arrow->Alias) || arrow->Alias == leader) && !LeadsAway(arrow, workedIn) &&
                         !LeadsAway(arrow, windows) && !(wayGoesOnInside && IsLessonArrowOnMap(arrow));
      const auto handler = elements->TryGetHandler(arrow);
      if (handler && handler->IsVisible() != shows) handler->SetVisible(shows).Forget();
    }
  }

  using Handlers = std::vector<Ref<IUiElementHandler>>;

  // A lesson's arrow over the map has brought the player to the bubble that he works in once an arrow inside it shows
  // the next step (the bread in the bakery's bubble): it waits out of sight until the bubble has closed, so that one
  // arrow points at a time.
  bool IsLessonArrowOnMap(const Ref<IUiElementModel>& arrow) const {
    return Is<PointerModel>(arrow) && _turns->LessonAsks(arrow->Alias);
  }

  static bool PointsInto(const Ref<IUiElementModel>& arrow, const Handlers& open) {
    const auto pivot = open.empty() ? nullptr : InterfacePivotOf(arrow);
    if (!pivot) return false;
    return std::ranges::any_of(open, [&](const Ref<IUiElementHandler>& element) {
      const auto view = element->View();
      const auto root = Alive(view) ? view->GetSceneObject() : nullptr;
      return root && pivot->IsChildOf(*root);
    });
  }

  // A lesson's arrow on the screen's buttons leads away from the bubble or factory panel that the player has opened to
  // work in, the bakery's as he starts its bread, and from a window that stands over the veil, as the photo dial
  // does, whose veil would take a tap at the button and close it: it waits out of sight until that has closed. One
  // inside that bubble or window leads into it, and one that answers what the player has just done shows.
  bool LeadsAway(const Ref<IUiElementModel>& arrow, const Handlers& open) const {
    if (open.empty() || !_turns->LessonAsks(arrow->Alias)) return false;
    const auto pivot = InterfacePivotOf(arrow);
    if (!pivot) return false;
    return std::ranges::none_of(open, [&](const Ref<IUiElementHandler>& element) {
      const auto view = element->View();
      const auto root = Alive(view) ? view->GetSceneObject() : nullptr;
      return root && (pivot == root || pivot->IsChildOf(*root));
    });
  }

  static bool IsWindowOverVeil(const Ref<IUiElementHandler>& handler) {
    if (handler->RootType() != UiElementRootType::Popup || !handler->IsVisible()) return false;
    const auto behaviour = As<IPopupBehaviour>(handler->Behaviour());
    return behaviour && behaviour->HasVeil();
  }

  Ref<PointerTurns> _turns;
  std::vector<Ref<IUiElementModel>> _arrows;  // On the screen, in the order they came.
  Subscriptions _subscriptions;
};

Ref<IPointerModule> NewPointerTurnsModule(Ref<PointerTurns> turns) { return New<PointerTurnsModule>(std::move(turns)); }

}  // namespace Tidewell
