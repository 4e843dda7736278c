#pragma once

#include <functional>
#include <string>

#include "base/async/task.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class ILocationConfig;
class ILocationService;
class ITimeService;

// Takes the player from the location on screen to another. A permanent expedition whose predecessor in the chain is
// still open is refused with a dialog, and one whose predecessor is finished offers to close that first.
struct SwitchLocationCommand {
  Task<> Execute(this SwitchLocationCommand self);

  // Brings the switch popup back, as the dialogs' buttons do.
  static void ShowLocationSwitchPopup();

  std::string LocationUid;
  // The map to lay out when the location's record has another; empty keeps the record's. A location of one map that
  // no module starts (the eco park) names it for its first visit.
  std::string LocationMapUid = {};
};

// Closes the stored run of a permanent expedition that its config has outgrown; true when it did.
struct TryCloseObsoleteLocationCommand {
  Task<bool> Execute(this TryCloseObsoleteLocationCommand self);

  std::string LocationUid;
};

// Closes one event location through its module; nothing when it has none.
struct LocationCloseCommand {
  Task<> Execute(this LocationCloseCommand self);

  Ref<ILocationConfig> LocationConfig;
};

// What the popup of all locations shows, and what a tap on one of its entries does.
class LocationSwitchPopupModel final : public BaseUiElementModel {
public:
  Ref<ILocationService> LocationService;
  std::function<void(std::string locationUid)> OnSwitchLocation;
  Ref<ITimeService> TimeService;
};

// Shows the popup of all locations; a tap on an entry switches there.
struct ShowLocationSwitchPopupCommand {
  ShowLocationSwitchPopupCommand();

  Task<> Execute(this ShowLocationSwitchPopupCommand self);

  Ref<LocationSwitchPopupModel> Model;
};

}  // namespace Tidewell
