#pragma once

#include <functional>
#include <string>

#include "base/time/date_time.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IEventLocationModule;
class ILocationModel;
class IPermanentExpeditionDescriptionConfig;
class ITimeService;
class RectTransform;
class SceneObject;

// A permanent expedition's entry on its chapter's map.
class PermanentExpeditionItemModel final : public BaseUiElementModel {
public:
  Ref<IPermanentExpeditionDescriptionConfig> LocationDescriptionConfig;
  std::function<Ref<ILocationModel>(std::string locationUid)> GetLocationModel;
  std::function<void(std::string locationUid, Ref<RectTransform> entry)> OnSwitchLocation;
  std::function<std::string()> GetTimeToComplete;  // Only for a completed location.
  std::function<void(std::string locationUid)> CompleteExpeditionVisually;
  bool IsVisuallyComplete = false;
};

// A running temporary expedition's entry in the row of events.
class TemporaryExpeditionItemModel final : public BaseUiElementModel {
public:
  Ref<IEventLocationModule> LocationModule;
  Ref<ITimeService> TimeService;
  std::function<Ref<ILocationModel>(std::string locationUid)> GetLocationModel;
  std::function<void(std::string locationUid)> OnSwitchLocation;
  std::function<DateTime()> GetTimeToClose;
  std::function<void()> OnClickNotAvailable;
  std::function<void(Ref<SceneObject> pivot)> OnClickCantStart;
  // Where the list's notices stand clear of its names and titles: the islands' picture over it.
  std::function<Ref<RectTransform>()> NoticeRoom;
};

}  // namespace Tidewell
