#include "game/ui/widgets/texts/flying_text.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/async/when.h"
#include "base/text/text.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/loop/waits.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text_layout.h"
#include "engine/tween/tweens.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/queue/player_work.h"
#include "game/ui/framework/queue/ui_popups_queue.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "game/ui/framework/service/ui_container.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

REGISTER_STORED(FlyingText);
REGISTER_STORED(FlyingUiText);

void FlyingText::OnShow() {
  // A tag whose value is a key shows that key's text.
  for (const ValuePair& tag : Model()->LocalizationTags)
    _localizationTarget->AddContextTag(
        tag.IsLocalizedValue()
            ? LocalizationTag(tag.Key(), [key = tag.Value()] { return LocalizationUtility::Localize(key); })
            : LocalizationTag(tag.Key(), tag.Value()));
  _localizationTarget->SetLocalizationKey(Model()->LocalizationKey);
  if (const Ref<RectTransform> box = _flyingObject ? _flyingObject->GetRect() : nullptr;
      box && Model()->ExtraLines > 0) {
    const Ref<TextLabel> label = _localizationTarget->Label();
    const float line = label ? label->FontSize() * 1.25f : 0;
    box->SetSize(box->Size() + Vector2{0, line * static_cast<float>(Model()->ExtraLines)});
  }
  FlyingTextUtility::KeepOnScreen(_localizationTarget, _flyDistance, nullptr,
                                  _plate ? FlyingTextUtility::PlateMargin : Vector2{});
  FlyingTextUtility::FitPlate(_localizationTarget, _plate);
  FlyingTextUtility::Fly(_localizationTarget, _flyingObject, GetCanvasGroup(), _flyDistance, _flyDuration, _alphaDelay,
                         Bind(this, &FlyingText::Hide));
  EngineEvents() += Message::Ui::Element::PopupShown::Subscribe(this, [this](const auto& shown) {
    FlyingTextUtility::OnPopupShown(Owner(), _localizationTarget, Model()->AnswersPlayer, shown,
                                    Bind(this, &FlyingText::Hide), false);
  });
  if (Model()->Read)
    StandToBeRead(std::exchange(Model()->Read, nullptr), FlyingTextUtility::HoldTime(_localizationTarget, _alphaDelay))
        .Forget();
}

// The line is read while its words stand whole; it lets go as it fades, or as it ends before.
Task<> FlyingText::StandToBeRead([[maybe_unused]] std::shared_ptr<const LineBeingRead> read, float hold) {
  co_await WasCancelled(Delay(FromSeconds(hold), Token()));
}

void FlyingUiText::OnShow() {
  if (Model()->LocalizationTag) _text->AddContextTag(*Model()->LocalizationTag);
  _text->SetLocalizationKey(Model()->LocalizationKey);
  Owner()->SetPosition(Model()->Position);
  const Vector2 margin = _plate ? FlyingTextUtility::PlateMargin : Vector2{};
  if (Model()->KeepsClearOfInterface) FlyingTextUtility::KeepClearOfInterface(_text, _flyDistance, margin);
  FlyingTextUtility::KeepOnScreen(_text, _flyDistance, Model()->Room, margin);
  const float rise = Model()->KeepsOffPopupButtons ? FlyingTextUtility::KeepOffPopupButtons(_text, _flyDistance, margin)
                                                   : _flyDistance;
  FlyingTextUtility::FitPlate(_text, _plate);
  // Over the interface as over the map: what a locked button answers is often a whole sentence. The plate rises with
  // the words.
  FlyingTextUtility::Fly(_text, _plate ? Owner() : _text->Owner(), GetCanvasGroup(), rise, _flyDuration, _alphaDelay,
                         Bind(this, &FlyingUiText::Hide));
  EngineEvents() += Message::Ui::Element::PopupShown::Subscribe(this, [this](const auto& shown) {
    FlyingTextUtility::OnPopupShown(Owner(), _text, Model()->AnswersPlayer, shown, Bind(this, &FlyingUiText::Hide),
                                    true);
  });
}

namespace {

// A rectangle of an object, on the screen in pixels.
Rect SpanOnScreen(const SceneObject& object, const Rect& local) {
  const Vector2 a = LocalToScreenPoint(object, local.Min());
  const Vector2 b = LocalToScreenPoint(object, local.Max());
  return Rect::FromMinMax({std::min(a.X, b.X), std::min(a.Y, b.Y)}, {std::max(a.X, b.X), std::max(a.Y, b.Y)});
}

// Where a part of a popup stands once the popup is open, whatever scale its showing has reached.
Rect AsOpen(const SceneObject& popup, const Rect& onScreen) {
  const float scale = popup.LocalScale().X;
  if (scale <= 0 || scale == 1) return onScreen;
  const Vector2 middle = LocalToScreenPoint(popup, {});
  return Rect::FromMinMax(middle + (onScreen.Min() - middle) / scale, middle + (onScreen.Max() - middle) / scale);
}

// Whether the popup, as it stands once open, draws over any of the words: its panel and what stands out of it, as a
// column of tabs, not the veil behind it.
bool StandsOver(const IUiElement& popup, const Ref<TextTarget>& words) {
  const Ref<TextLabel> label = words ? words->Label() : nullptr;
  const Ref<RectTransform> box = label ? label->GetRect() : nullptr;
  const Ref<SceneObject> root = popup.GetSceneObject();
  if (!box || !root || !Alive(root) || label->Text().empty() || !Canvas::Of(*root) || !Canvas::Of(*box->Owner()))
    return false;
  const Rect set = label->GetLayout().Bounds();
  const Rect said = SpanOnScreen(
      *box->Owner(), Rect::FromMinMax(box->LocalRect().Min() + set.Min(), box->LocalRect().Min() + set.Max()));
  for (const auto& graphic : root->GetComponentsInChildren<Graphic>())
    if (const Ref<RectTransform> rect = graphic->Owner()->GetRect();
        rect && AsOpen(*root, SpanOnScreen(*graphic->Owner(), rect->LocalRect())).Overlaps(said))
      return true;
  return false;
}

// The popups shown, on a canvas; none without the interface.
std::vector<Ref<SceneObject>> PopupsShown() {
  std::vector<Ref<SceneObject>> popups;
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto layer = ui ? ui->GetLayer(UiElementLayer::Popup) : nullptr;
  if (!layer || !Alive(layer->Owner()) || !Canvas::Of(*layer->Owner())) return popups;
  for (const auto& popup : layer->Owner()->Children())
    if (popup->IsActiveInHierarchy()) popups.push_back(popup);
  return popups;
}

// The buttons of the popups shown, on the screen as they stand once open.
std::vector<Rect> PopupButtonsOnScreen() {
  std::vector<Rect> buttons;
  for (const auto& popup : PopupsShown()) {
    for (const auto& button : popup->GetComponentsInChildren<Button>())
      if (const Ref<RectTransform> rect = button->Owner()->GetRect())
        buttons.push_back(AsOpen(*popup, SpanOnScreen(*button->Owner(), rect->LocalRect())));
    // What names itself at a tap, as a reward's cell, is read as much as a button is pressed.
    for (const auto& named : popup->GetComponentsInChildren<PointerClickable>())
      if (const Ref<RectTransform> rect = named->Owner()->GetRect())
        buttons.push_back(AsOpen(*popup, SpanOnScreen(*named->Owner(), rect->LocalRect())));
  }
  return buttons;
}

// The boxes of the words of the popups shown, on the screen as they stand once open: a popup that has just come may
// not have set its words yet.
std::vector<Rect> PopupWordsOnScreen() {
  std::vector<Rect> words;
  for (const auto& popup : PopupsShown())
    for (const auto& label : popup->GetComponentsInChildren<TextLabel>())
      if (const Ref<RectTransform> box = label->GetRect(); box && label->Owner()->IsActiveInHierarchy())
        words.push_back(AsOpen(*popup, SpanOnScreen(*box->Owner(), box->LocalRect())));
  return words;
}

}  // namespace

void FlyingTextUtility::OnPopupShown(const Ref<SceneObject>& notice, const Ref<TextTarget>& words, bool answersPlayer,
                                     const Message::Ui::Element::PopupShown& shown, const Action& end, bool rises) {
  const auto ui = Session::Service::TryGet<IUiService>();
  if (!ui || !Alive(notice)) return;
  const auto popup = ui->TryGetElementHandler(shown.ElementModel);
  const bool answersThisPopup = popup && answersPlayer && popup->AskedByPlayer;
  if (popup && IUiPopupsQueue::LaysOutItsOwn(*popup) && !answersThisPopup) {
    end();
    return;
  }
  if (!rises) {
    if (!answersThisPopup && shown.Element && StandsOver(*shown.Element, words)) end();
    return;
  }
  const auto over = ui->GetLayer(UiElementLayer::PopupText);
  if (!over) return;
  for (auto parent = notice->Parent(); parent; parent = parent->Parent())
    if (parent == over->Owner()) return;
  notice->SetParent(over->Owner(), KeepWorldPose::Yes);
}

void FlyingTextUtility::Show(const Ref<RectTransform>& rect, const std::string& localizationKey) {
  if (!Alive(rect)) return;
  const auto model = New<FlyingUiTextModel>();
  model->LocalizationKey = localizationKey;
  model->Position = rect->Owner()->Position() + Vector3(0, 1, 0);
  ShowElementCommand(model, false, Global::Config::FlyingUiTextReference(), UiElementLayer::PopupText)
      .Execute()
      .Forget();
}

float FlyingTextUtility::HoldTime(const Ref<TextTarget>& text, float alphaDelay) {
  const Ref<TextLabel> label = text ? text->Label() : nullptr;
  const float reading = label ? static_cast<float>(CharacterCount(label->Text())) / ReadingCharactersPerSecond : 0;
  return std::max(alphaDelay, reading);
}

void FlyingTextUtility::FitPlate(const Ref<TextTarget>& text, const Ref<RectTransform>& plate) {
  if (!plate) return;
  const Ref<TextLabel> label = text ? text->Label() : nullptr;
  const Ref<RectTransform> rect = label ? label->GetRect() : nullptr;
  const Ref<SceneObject> parent = plate->Owner()->Parent();
  const bool shown = rect && parent && !label->Text().empty();
  plate->Owner()->SetActive(shown);
  if (!shown) return;
  const Rect words = label->GetLayout().Bounds();
  const Vector2 corner = rect->LocalRect().Min() + words.Min();
  const Vector2 low = ScreenToLocalPoint(*parent, LocalToScreenPoint(*label->Owner(), corner));
  const Vector2 high = ScreenToLocalPoint(*parent, LocalToScreenPoint(*label->Owner(), corner + words.Size()));
  const Rect around = Rect::FromMinMax(Vector2{std::min(low.X, high.X), std::min(low.Y, high.Y)} - PlateMargin,
                                       Vector2{std::max(low.X, high.X), std::max(low.Y, high.Y)} + PlateMargin);
  plate->SetPivot({0.5f, 0.5f});
  plate->SetSize(around.Size());
  const Vector2 middle = around.Center();
  plate->Owner()->SetLocalPosition({middle.X, middle.Y, plate->Owner()->LocalPosition().Z});
}

void FlyingTextUtility::Fly(const Ref<TextTarget>& text, const Ref<SceneObject>& flyingObject,
                            const Ref<CanvasGroup>& canvasGroup, float flyDistance, float flyDuration, float alphaDelay,
                            Action onComplete) {
  const float hold = HoldTime(text, alphaDelay);
  MakeFlight(flyingObject, canvasGroup, flyDistance, hold + std::max(0.0f, flyDuration - alphaDelay), hold,
             std::move(onComplete));
}

namespace {

// The words as they are set in their box, with the margin round them, on the screen: from where they start up to
// where they rise. None without words.
struct Flight {
  Ref<SceneObject> Moved;
  Rect OnScreen;
};

std::optional<Flight> FlightOf(const Ref<TextTarget>& text, float flyDistance, Vector2 margin) {
  const Ref<TextLabel> label = text ? text->Label() : nullptr;
  const Ref<RectTransform> rect = label ? label->GetRect() : nullptr;
  const Ref<SceneObject> moved = label ? label->Owner() : nullptr;
  if (!rect || !moved || !moved->Parent() || label->Text().empty()) return std::nullopt;
  const Rect words = label->GetLayout().Bounds();
  const Vector2 corner = rect->LocalRect().Min() + words.Min();
  const Vector2 low = LocalToScreenPoint(*moved, corner);
  const Vector2 high = LocalToScreenPoint(*moved, corner + words.Size() + Vector2{0, std::max(0.0f, flyDistance)});
  const Vector2 around = margin * InterfaceEdge::LayoutScale();
  return Flight{moved, Rect::FromMinMax(Vector2{std::min(low.X, high.X), std::min(low.Y, high.Y)} - around,
                                        Vector2{std::max(low.X, high.X), std::max(low.Y, high.Y)} + around)};
}

// Moves the words by that many pixels of the screen.
void Shift(const Flight& flight, Vector2 shift) {
  if (shift == Vector2{}) return;
  const Ref<SceneObject> parent = flight.Moved->Parent();
  const Vector2 from = ScreenToLocalPoint(*parent, flight.OnScreen.Min());
  const Vector2 to = ScreenToLocalPoint(*parent, flight.OnScreen.Min() + shift);
  flight.Moved->SetLocalPosition(flight.Moved->LocalPosition() + Vector3{to.X - from.X, to.Y - from.Y, 0});
}

}  // namespace

void FlyingTextUtility::KeepOnScreen(const Ref<TextTarget>& text, float flyDistance, const Ref<RectTransform>& room,
                                     Vector2 margin) {
  const std::optional<Flight> flight = FlightOf(text, flyDistance, margin);
  if (!flight) return;
  const Rect& onScreen = flight->OnScreen;
  const float gap = InterfaceEdge::CLEARANCE_GAP * InterfaceEdge::LayoutScale();
  const Rect screen = Screen::SafeArea();
  Rect within = Rect::FromMinMax(screen.Min() + Vector2{gap, gap}, screen.Max() - Vector2{gap, gap});
  if (room && Alive(room->Owner())) {
    const Vector2 left = LocalToScreenPoint(*room->Owner(), room->LocalRect().Min());
    const Vector2 right = LocalToScreenPoint(*room->Owner(), room->LocalRect().Max());
    // Its rise as well: a line over the top row of a popup's field would otherwise end over the popup's title.
    const Vector2 from{std::max(within.Min().X, std::min(left.X, right.X) + gap),
                       std::max(within.Min().Y, std::min(left.Y, right.Y) + gap)};
    const Vector2 to{std::min(within.Max().X, std::max(left.X, right.X) - gap),
                     std::min(within.Max().Y, std::max(left.Y, right.Y) - gap)};
    if (from.X < to.X) within = Rect::FromMinMax({from.X, within.Min().Y}, {to.X, within.Max().Y});
    if (from.Y < to.Y) within = Rect::FromMinMax({within.Min().X, from.Y}, {within.Max().X, to.Y});
  }
  // Too wide or too tall for the room, it stands in its middle; otherwise it moves only as far as it must.
  const auto inward = [](float from, float to, float roomFrom, float roomTo) {
    if (to - from > roomTo - roomFrom) return (roomFrom + roomTo) / 2 - (from + to) / 2;
    if (from < roomFrom) return roomFrom - from;
    if (to > roomTo) return roomTo - to;
    return 0.0f;
  };
  Shift(*flight, {inward(onScreen.X, onScreen.Max().X, within.Min().X, within.Max().X),
                  inward(onScreen.Y, onScreen.Max().Y, within.Min().Y, within.Max().Y)});
}

void FlyingTextUtility::KeepClearOfInterface(const Ref<TextTarget>& text, float flyDistance, Vector2 margin) {
  const std::optional<Flight> flight = FlightOf(text, flyDistance, margin);
  if (!flight) return;
  const float gap = InterfaceEdge::CLEARANCE_GAP * InterfaceEdge::LayoutScale();
  Shift(*flight, InterfaceEdge::ClearanceShift(flight->OnScreen, {gap, gap}, PassingEdges::Counted));
}

float FlyingTextUtility::KeepOffPopupButtons(const Ref<TextTarget>& text, float flyDistance, Vector2 margin) {
  const std::vector<Rect> buttons = PopupButtonsOnScreen();
  if (buttons.empty()) return flyDistance;
  const float gap = InterfaceEdge::CLEARANCE_GAP * InterfaceEdge::LayoutScale();
  const Rect screen = Screen::SafeArea();
  // Up or down, the shortest way that leaves all of them clear, above one of them or below it.
  const auto shortestClear = [&](const Rect& onScreen, const std::vector<Rect>& keepOff,
                                 bool offEdges) -> std::optional<float> {
    const auto clearAt = [&](float shift) {
      const Rect moved{onScreen.X, onScreen.Y + shift, onScreen.Width, onScreen.Height};
      if (moved.Y < screen.Y + gap || moved.Max().Y > screen.Max().Y - gap) return false;
      if (offEdges && InterfaceEdge::CoveredArea(moved) > 0) return false;
      // A hair's breadth less than the gap, for what is placed exactly the gap away.
      const float near = std::max(0.0f, gap - 0.5f);
      return std::ranges::none_of(keepOff, [&](const Rect& part) {
        return Rect{part.X - near, part.Y - near, part.Width + 2 * near, part.Height + 2 * near}.Overlaps(moved);
      });
    };
    if (clearAt(0)) return 0.0f;
    std::optional<float> best;
    for (const Rect& part : keepOff)
      for (const float shift : {part.Max().Y + gap - onScreen.Y, part.Y - gap - onScreen.Max().Y})
        if ((!best || std::abs(shift) < std::abs(*best)) && clearAt(shift)) best = shift;
    return best;
  };
  const std::optional<Flight> rising = FlightOf(text, flyDistance, margin);
  if (!rising) return flyDistance;
  // Clear of the popups' words and of the interface's edges as well, so that no line is read through another: rising
  // where there is room for the rise, standing still where there is room only for the words; clear of the popups'
  // buttons at least.
  std::vector<Rect> buttonsAndWords = buttons;
  for (const Rect& words : PopupWordsOnScreen()) buttonsAndWords.push_back(words);
  if (const auto shift = shortestClear(rising->OnScreen, buttonsAndWords, true)) {
    Shift(*rising, {0, *shift});
    return flyDistance;
  }
  if (const std::optional<Flight> still = FlightOf(text, 0, margin))
    if (const auto shift = shortestClear(still->OnScreen, buttonsAndWords, true)) {
      Shift(*still, {0, *shift});
      return 0;
    }
  if (const auto shift = shortestClear(rising->OnScreen, buttons, false)) Shift(*rising, {0, *shift});
  return flyDistance;
}

void FlyingTextUtility::MakeFlight(const Ref<SceneObject>& flyingObject, const Ref<CanvasGroup>& canvasGroup,
                                   float flyDistance, float flyDuration, float alphaDelay, Action onComplete) {
  canvasGroup->SetAlpha(1);
  Tweens::Fade(canvasGroup, 0, flyDuration - alphaDelay)->SetDelay(alphaDelay);
  Tweens::LocalMoveY(flyingObject, flyDistance, flyDuration)->SetRelative()->OnComplete(std::move(onComplete));
}

}  // namespace Tidewell
