#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/events/subscription.h"
#include "base/time/time_span.h"
#include "game/core/providers/logic_module.h"
#include "game/ui/framework/element/ui_element_layer.h"

namespace Tidewell {

class ILocationItem;
class IPivot;
class IUiElement;
class IUiElementModel;
class ElementPivot;
enum class PivotType;

namespace Message::Ui::Element {
struct Hid;
struct Shown;
}  // namespace Message::Ui::Element

// A module of the pointer provider.
class IPointerModule : public virtual ILogicModule {};

// What every pointer module shares: building a pointer's model for a target, and showing it under an alias, which
// first hides whatever carried that alias. Each ends when both are done; a target that is gone is logged and shows
// nothing.
class BasePointerModule : public BaseLogicModule, public virtual IPointerModule {
public:
  static Task<> ShowPointer(const Ref<ILocationItem>& locationItem, const std::string& pivotId,
                            const std::string& pointerAlias);
  static Task<> ShowPointer(const Ref<IUiElement>& uiElement, PivotType pivotType, const std::string& pointerAlias,
                            const std::string& label);
  static Task<> ShowPointer(const Ref<IPivot>& pivot, const std::string& pointerAlias);
  static Task<> ShowUiPointer(const Ref<IPivot>& pivot, const std::string& pointerAlias, UiElementLayer layer);
  static Task<> ShowModel(const std::string& pointerAlias, const Ref<IUiElementModel>& pointerModel);

  // How long an arrow that a lens asked for stands: its time, and then on until the player has pressed the screen
  // once since it came, so that one who is still looking for it finds it there. Ends early when cancelled. Meanwhile
  // the way it shows is one that the player asked for (`IsAskedWayShown`). A press that `followsTheWay` (on what the
  // arrow points at, where the way goes on beyond it, as the shop's button on the way to an entry) is none of those:
  // the way stands on to its next step.
  using PressTest = std::function<bool(const Ref<IUiElement>& pressed)>;
  static Task<> StandAsLensArrow(TimeSpan least, CancellationToken token, PressTest followsTheWay = {});

  // The layer on which a pointer at a part of the element is seen.
  static UiElementLayer LayerOf(const Ref<IUiElement>& element);
  // The first point of that type in the element or its children.
  static Ref<ElementPivot> FindPivot(const Ref<IUiElement>& uiElement, PivotType pivotType);
};

// A module that puts pointers on parts of interface elements as those come and go.
class BaseMenuPointerModule : public BasePointerModule {
protected:
  Task<> OnInitialize() override;
  void OnRelease() override;

  virtual std::string ActionAlias() const = 0;
  virtual void OnElementShown(const Message::Ui::Element::Shown& message) = 0;
  virtual void OnElementHid(const Message::Ui::Element::Hid& message) = 0;

  void ShowPointer(const std::string& actionName, const Ref<IPivot>& pivot, UiElementLayer layer);
  void HidePointer(const std::string& actionName);
  void HidePointers();

  // The aliases that it has shown and not hidden since; one may come twice.
  std::vector<std::string> Pointers;

private:
  void Stop();

  Subscriptions _disposables;
};

}  // namespace Tidewell
