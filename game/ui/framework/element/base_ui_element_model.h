#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/math/vector.h"
#include "base/object/object.h"
#include "game/ui/framework/element/model_callback.h"
#include "game/ui/framework/element/ui_element_layer.h"

namespace Tidewell {

class IObserverComponent;
class IPivot;

// What the framework reads of any element's model.
class IUiElementModel : public virtual Object {
public:
  // The address of the element's template.
  const std::string& Key() const { return TypeName(); }
  // The anchor that the element follows, if any.
  virtual Ref<IPivot> Pivot() const = 0;
  // A pointer's model names the layer that it stands on, whatever its template says.
  virtual std::optional<UiElementLayer> PlacementLayer() const { return std::nullopt; }
  // Makes the element, and those nested in it, read their models again.
  void UpdateModel() const { ModelUpdatedEvent.Invoke(); }

  std::string Alias;
  // Asked in place of Pivot when it is set; null leaves the element where it is.
  std::function<Ref<IPivot>()> TryGetPivot;
  Vector3 PivotOffset;
  std::vector<Ref<IObserverComponent>> ObserverComponents;
  ModelCallback OnShow;
  ModelCallback OnHide;
  // Asked first when the element's close button or Back asks for it to close: true when it steps back within itself
  // instead, from a detail to the list it was opened from, and stays.
  std::function<bool()> StepsBack;
  Event<> ModelUpdatedEvent;
  // The element of this very model has come on screen, or has gone. They follow Message::Ui::Element::Shown and Hid,
  // and reach only those who keep the model, such as its presenters.
  Event<> ElementShownEvent;
  Event<> ElementHidEvent;
  // The map keeps its selection and bubbles when this popup shows.
  bool KeepVisualAppliance = false;
  std::string RootLocationItemUid;
  // Its element was last shown in answer to a tap on an item of the map (`OpeningByTap`): a bubble so opened is
  // brought whole into view, clear of the screen's buttons.
  bool IsOpenedByTap = false;
  // Its presenter takes it away at a press beside it and when a popup comes up: a bubble that is opened to be worked
  // in, as a factory's, and not one that stands over its item for good.
  bool GivesWayToPopups = false;
  // It holds tools that the player works the map with, as a field's sickle or seeds (`IsToolWorkUnderWay`).
  bool HoldsTools = false;
  // It only stands in while what the player asked for is on its way, as a purchase's waiting veil: what comes
  // meanwhile is that answer, and never waits for it to close.
  bool WaitsForAnAnswer = false;
};

// The base of every element's model.
class BaseUiElementModel : public IUiElementModel {
public:
  Ref<IPivot> Pivot() const override { return GetPivot ? GetPivot() : nullptr; }

  std::function<Ref<IPivot>()> GetPivot;
};

class EmptyModel final : public BaseUiElementModel {};

// Makes a new model for an element that needs no data.
struct UiElementModel {
  static Ref<EmptyModel> Empty() { return New<EmptyModel>(); }
  static Ref<EmptyModel> CreateEmptyModel(Ref<IPivot> pivot = nullptr);
};

}  // namespace Tidewell
