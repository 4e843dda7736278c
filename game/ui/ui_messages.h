#pragma once

#include <string>
#include <vector>

#include "base/math/vector.h"
#include "game/core/bus/base_message.h"
#include "game/economy/tools/tool_type.h"
#include "game/services/device/screen_orientation.h"

namespace Tidewell {
enum class StartScreenEventType;
class ConsumableConfig;
class ContractConfig;
class IAction;
class ILocationItem;
class ILocationItemConfig;
class ILocationItemModel;
class ITabSelector;
class ITrigger;
class IUiElement;
class IUiElementHandler;
class IUiElementModel;
}  // namespace Tidewell

// Screen elements, lists, hint pointers and tutorial fingers.
namespace Tidewell::Message::Ui {

struct ScreenShown : BaseMessage<ScreenShown> {};
struct BackButton : BaseMessage<BackButton> {};
// Closes the bubbles that a tap on open ground would close, and ends the selection on the map as that tap does;
// says whether a bubble was open.
struct HideBubbles : BaseMessage<HideBubbles> {
  mutable bool Closed = false;
};
// The back key with no popup and no bubble open: what stands open on the screen, as the people bar, closes; says
// whether something did.
struct BackClose : BaseMessage<BackClose> {
  mutable bool Closed = false;
};
// The back key with nothing open: a screen that the player travelled to takes the way home; says whether one did.
struct BackLeave : BaseMessage<BackLeave> {
  mutable bool Left = false;
};

namespace Element {
struct Prepared : BaseMessage<Prepared> {
  Ref<IUiElementModel> ElementModel;
  Ref<IUiElement> Element;
};
struct Shown : BaseMessage<Shown> {
  Ref<IUiElementModel> ElementModel;
  Ref<IUiElement> Element;
};
// Follows Shown when the element is a popup. Every bubble listens for popups, and most shown elements are not
// popups, so those many listeners need not hear of each tooltip and bubble that appears.
struct PopupShown : BaseMessage<PopupShown> {
  Ref<IUiElementModel> ElementModel;
  Ref<IUiElement> Element;
};
struct Hid : BaseMessage<Hid> {
  Ref<IUiElementModel> ElementModel;
  Ref<IUiElement> Element;
};
struct BeginHid : BaseMessage<BeginHid> {
  Ref<IUiElementModel> ElementModel;
};
struct BeginLastPopupTriggerCrutch : BaseMessage<BeginLastPopupTriggerCrutch> {
  Ref<IUiElementHandler> Handler;
};
}  // namespace Element

namespace Scroll::VirtualElement {
struct Activated : BaseMessage<Activated> {
  Ref<IUiElement> Element;
};
struct BeforeDeactivate : BaseMessage<BeforeDeactivate> {
  Ref<IUiElement> Element;
};
}  // namespace Scroll::VirtualElement

namespace Scroll::ScrollingCarousel {
struct ScrollStart : BaseMessage<ScrollStart> {
  Ref<IUiElement> Element;
};
struct ScrollEnd : BaseMessage<ScrollEnd> {
  Ref<IUiElement> Element;
};
}  // namespace Scroll::ScrollingCarousel

namespace Layout {
struct Updated : BaseMessage<Updated> {};
}  // namespace Layout

namespace Popup {
struct TabOpened : BaseMessage<TabOpened> {
  Ref<ITabSelector> Selector;
};
}  // namespace Popup

namespace Pointer::Simple {
struct ShowItemByConfig : BaseMessage<ShowItemByConfig> {
  Ref<ILocationItemConfig> LocationItemConfig;
  std::string Alias;
  std::vector<Ref<ITrigger>> HideTriggers;
  Ref<Tidewell::ContractConfig> ContractConfig;
  std::string PivotId;
};
struct ShowItem : BaseMessage<ShowItem> {
  Ref<ILocationItem> LocationItem;
  std::string Alias;
  std::string PivotId;
};
struct ShowCoordinate : BaseMessage<ShowCoordinate> {
  Vector2Int AxialPosition;
  std::string Alias;
  std::string PivotId;
};
struct ShowUiElement : BaseMessage<ShowUiElement> {
  std::string Alias;
  std::string ElementMark;
  std::vector<Ref<ITrigger>> HideTriggers;
  float HideTimeout = 0;
  std::vector<Ref<IAction>> HideActions;
};
struct Hide : BaseMessage<Hide> {
  std::string Alias;
};
}  // namespace Pointer::Simple

namespace Pointer::Menu {
struct ShowActionMenu : BaseMessage<ShowActionMenu> {
  std::string ActionName;
  std::string ElementMark;
  std::vector<ToolType> ToolTypes;
  bool ForceShow = false;
};
struct ShowGlobalMarket : BaseMessage<ShowGlobalMarket> {
  std::string ActionName;
  int OrderIndex = 0;
};
struct HideActionMenu : BaseMessage<HideActionMenu> {};
struct HideGlobalMarket : BaseMessage<HideGlobalMarket> {};
}  // namespace Pointer::Menu

namespace Pointer::Shop {
struct Show : BaseMessage<Show> {
  std::string ItemUid;
};
struct ShowWithTimeout : BaseMessage<ShowWithTimeout> {
  std::string ItemUid;
  float Timeout = 0;
};
struct Hide : BaseMessage<Hide> {};
}  // namespace Pointer::Shop

namespace FingerTutorial {
struct Show : BaseMessage<Show> {
  Tidewell::ToolType ToolType{};
  Ref<Tidewell::ConsumableConfig> ConsumableConfig;
};
struct Hide : BaseMessage<Hide> {};
}  // namespace FingerTutorial

namespace BubbleSlot {
struct Clicked : BaseMessage<Clicked> {
  Ref<ILocationItemModel> LocationItemModel;
  Ref<Tidewell::ContractConfig> ContractConfig;
};
}  // namespace BubbleSlot

namespace ScreenOrientation {
struct OnChange : BaseMessage<OnChange> {
  Tidewell::ScreenOrientation Orientation{};
};
}  // namespace ScreenOrientation

}  // namespace Tidewell::Message::Ui

namespace Tidewell::Message::Other {
struct StartScreenEvent : BaseMessage<StartScreenEvent> {
  StartScreenEventType Type{};
};
}  // namespace Tidewell::Message::Other
