#pragma once

#include "game/narrative/nodes/value_pair.h"
#include "game/services/localization/localization_tag.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class TextTarget;

class FlyingTextModel final : public BaseUiElementModel {
public:
  std::string LocalizationKey;
  std::vector<ValuePair> LocalizationTags;
};

// A notice that rises from a point of the map, fades and removes itself.
class FlyingText final : public BaseUiElement<FlyingTextModel> {
  void OnShow() override;

  Ref<TextTarget> _localizationTarget;
  float _flyDistance = 500;
  float _flyDuration = 3;
  float _alphaDelay = 1;
  Ref<SceneObject> _flyingObject;

  STORED(FlyingText, BaseUiElement, _localizationTarget, _flyDistance, _flyDuration, _alphaDelay, _flyingObject);
};

class FlyingUiTextModel final : public BaseUiElementModel {
public:
  std::string LocalizationKey;
  std::optional<Tidewell::LocalizationTag> LocalizationTag;
  Vector3 Position;
};

// The same from a point of the interface.
class FlyingUiText final : public BaseUiElement<FlyingUiTextModel> {
  void OnShow() override;

  Ref<TextTarget> _text;
  float _flyDistance = 500;
  float _flyDuration = 3;
  float _alphaDelay = 1;

  STORED(FlyingUiText, BaseUiElement, _text, _flyDistance, _flyDuration, _alphaDelay);
};

struct FlyingTextUtility {
  static constexpr float ReadingCharactersPerSecond = 16;

  // How much longer than `flyDuration` the text's flight runs: a sentence of some length stays as long as it takes to
  // read at an easy pace, a short notice keeps its own time (1).
  static float ReadingStretch(const Ref<TextTarget>& text, float flyDuration);

  // Just above the rectangle, if that still exists. Several can fly at once.
  static void Show(const Ref<RectTransform>& rect, const std::string& localizationKey);

  // Moves the text in from where it starts, so that all of it stays on the screen, a little clear of its edges, as it
  // rises `flyDistance` above its start: a text shown where the player tapped near an edge. It measures the words as
  // set, not their box.
  static void KeepOnScreen(const Ref<TextTarget>& text, float flyDistance);

  static void MakeFlight(const Ref<SceneObject>& flyingObject, const Ref<CanvasGroup>& canvasGroup, float flyDistance,
                         float flyDuration, float alphaDelay, Action onComplete);
};

}  // namespace Tidewell
