#pragma once

#include <memory>

#include "engine/input/input.h"
#include "game/narrative/nodes/value_pair.h"
#include "game/services/localization/localization_tag.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

class LineBeingRead;
class TextTarget;

class FlyingTextModel final : public BaseUiElementModel {
public:
  std::string LocalizationKey;
  std::vector<ValuePair> LocalizationTags;
  // Said in answer to the player's own input, rather than by the game (a boat that docks).
  bool AnswersPlayer = Input::IsBeingAnswered();
  // A line that names what the player has just gained: held from when it was asked for, and by the text while it
  // stands whole, so that what comes unasked waits until it has been read.
  std::shared_ptr<const LineBeingRead> Read;
  // Lines of words more than the notice's box holds, for a sentence that is long by nature (the whole of what a
  // voyage brought home), so that it keeps its size.
  int ExtraLines = 0;
};

// A notice that rises from a point of the map, fades and removes itself.
class FlyingText final : public BaseUiElement<FlyingTextModel> {
  void OnShow() override;
  Task<> StandToBeRead(std::shared_ptr<const LineBeingRead> read, float hold);

  Ref<TextTarget> _localizationTarget;
  float _flyDistance = 500;
  float _flyDuration = 3;
  float _alphaDelay = 1;
  Ref<SceneObject> _flyingObject;
  Ref<RectTransform> _plate;  // Behind the words, which it fits; it flies with them.

  STORED(FlyingText, BaseUiElement, _localizationTarget, _flyDistance, _flyDuration, _alphaDelay, _flyingObject,
         _plate);
};

class FlyingUiTextModel final : public BaseUiElementModel {
public:
  std::string LocalizationKey;
  std::optional<Tidewell::LocalizationTag> LocalizationTag;
  Vector3 Position;
  // The part of the screen whose width the words keep within, as a line over a popup's field keeps off the panels
  // beside it; without one, the screen's.
  Ref<RectTransform> Room;
  // As for a notice of the map.
  bool AnswersPlayer = Input::IsBeingAnswered();
  // It rises clear of the interface's buttons and counters and of the notices that slide out among them, as a line
  // said under a counter, where the quest's notice comes out too.
  bool KeepsClearOfInterface = false;
  // It rises clear of the buttons of the popups shown, as a lesson's tip said where the player tapped, over the popup
  // that the tap opened, leaves its button to be read and pressed.
  bool KeepsOffPopupButtons = false;
};

// The same from a point of the interface.
class FlyingUiText final : public BaseUiElement<FlyingUiTextModel> {
  void OnShow() override;

  Ref<TextTarget> _text;
  float _flyDistance = 500;
  float _flyDuration = 3;
  float _alphaDelay = 1;
  Ref<RectTransform> _plate;  // Behind the words, which it fits.

  STORED(FlyingUiText, BaseUiElement, _text, _flyDistance, _flyDuration, _alphaDelay, _plate);
};

struct FlyingTextUtility {
  static constexpr float ReadingCharactersPerSecond = 16;

  // How long a text stands whole before it fades: its own delay for a short notice (`alphaDelay`), and for a sentence
  // of some length as long as its words take to read at an easy pace.
  static float HoldTime(const Ref<TextTarget>& text, float alphaDelay);

  // What the plate behind the words shows of itself round them, in units of the interface's layout.
  static constexpr Vector2 PlateMargin{16, 6};

  // Sets the plate behind the words as they are set, with a margin round them, so that they read on any ground; with
  // no words, it hides. Call it once the text stands where it flies from.
  static void FitPlate(const Ref<TextTarget>& text, const Ref<RectTransform>& plate);

  // The text holds for `hold`, then fades in what is left of its flight after its own delay, rising all the while.
  static void Fly(const Ref<TextTarget>& text, const Ref<SceneObject>& flyingObject,
                  const Ref<CanvasGroup>& canvasGroup, float flyDistance, float flyDuration, float alphaDelay,
                  Action onComplete);

  // Just above the rectangle, if that still exists. Several can fly at once.
  static void Show(const Ref<RectTransform>& rect, const std::string& localizationKey);

  // Moves the text in from where it starts, so that all of it stays on the screen, a little clear of its edges, as it
  // rises `flyDistance` above its start: a text shown where the player tapped near an edge. With a room, it keeps
  // within the room's width too. It measures the words as set, not their box, with `margin` round them (layout
  // units), as much as their plate shows.
  static void KeepOnScreen(const Ref<TextTarget>& text, float flyDistance, const Ref<RectTransform>& room = nullptr,
                           Vector2 margin = {});

  // Moves the text from where it starts so that, with `margin` round its words, it stays clear of the interface's
  // buttons, counters and passing notices as it rises `flyDistance`: down below those at the top, and aside from those
  // at the sides.
  static void KeepClearOfInterface(const Ref<TextTarget>& text, float flyDistance, Vector2 margin);
  // Moves a text up or down, the shortest way that keeps its words and their rise off the buttons and the words of the
  // popups shown, measured as they stand once open, off the interface's edges and on the screen. Where no way has room
  // for the rise, the words stand still off all of them, and where none has room for them either, they rise off the
  // popups' buttons alone; where no way does even that, they stay. Answers the rise to fly.
  static float KeepOffPopupButtons(const Ref<TextTarget>& text, float flyDistance, Vector2 margin);

  // What a notice in flight does when a popup opens. Under a reward or an announcement (the box of tools, a gift, a
  // level's) it ends, as what it said was about what stood there before, unless it answered the tap that brought that
  // popup. One of the interface (`rises`) goes on over any other popup, and over that one, with the popups' own
  // texts, so that the answer to a tap is not hidden by what the tap opened; one of the map stays with the map, and
  // ends as well where the popup stands over its words, as the shop's tabs beside its panel would, the map showing
  // round them.
  static void OnPopupShown(const Ref<SceneObject>& notice, const Ref<TextTarget>& words, bool answersPlayer,
                           const Message::Ui::Element::PopupShown& shown, const Action& end, bool rises);
  static void MakeFlight(const Ref<SceneObject>& flyingObject, const Ref<CanvasGroup>& canvasGroup, float flyDistance,
                         float flyDuration, float alphaDelay, Action onComplete);
};

}  // namespace Tidewell
