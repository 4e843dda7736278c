#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// Where an element stands in the UI container. In a show request, Default leaves the choice to the template.
enum class UiElementLayer {
  Default,
  Bubble,
  Tooltip,
  Screen,
  Popup,
  Text,
  Cutscene,
  Pointer,
  OverlayAlert,
  Achievements,
  PopupText,
  UiPointer,
  GdprLayer,
  EffectLayer,
  Tool,
  OverlayEffectsLayer,
  Regatta,
  SnappedToLocation,
  DownloadLayer,
  TopLayer,
};
ENUM_NAMES(UiElementLayer, Default, Bubble, Tooltip, Screen, Popup, Text, Cutscene, Pointer, OverlayAlert, Achievements,
           PopupText, UiPointer, GdprLayer, EffectLayer, Tool, OverlayEffectsLayer, Regatta, SnappedToLocation,
           DownloadLayer, TopLayer);

// What kind of thing an element is. Only a Popup goes through the popup queue.
enum class UiElementRootType { NotRoot, Bubble, Tooltip, Screen, Popup, Text, Cutscene, Pointer, OverlayAlert };
ENUM_NAMES(UiElementRootType, NotRoot, Bubble, Tooltip, Screen, Popup, Text, Cutscene, Pointer, OverlayAlert);

}  // namespace Tidewell
