#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/events/subscription.h"
#include "base/time/time_span.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class AttachmentViewElement;
class ListTarget;
class TextTarget;

class LocationCompletePopupModel final : public BaseUiElementModel {
public:
  std::string HeaderTextKey;
  std::string MessageTextKey;
  std::string LocationNameValue;  // The location's name key, for the tag "name" of the message.
  std::function<TimeSpan()> TimeLeft;
  std::vector<ConsumableInfo> Rewards;
  bool IsPermanent = false;
  // Called as it goes, once its rewards have set off to their counters.
  std::function<void()> OnGone;
};

// The end of an expedition map: what it paid, and for a permanent expedition how long it stays open. The rewards fly
// to their counters once it goes; it grants nothing itself, and tells its opener when they set off.
class LocationCompletePopup final : public BaseUiElement<LocationCompletePopupModel> {
public:
  const Ref<ListTarget>& ListTarget() const {
    return Model()->IsPermanent ? _permanentListTarget : _temporaryListTarget;
  }

protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  void Build();
  Task<> CountDown();
  void FlyRewards() const;

  Ref<TextTarget> _headerText;
  Ref<TextTarget> _messageText;
  Ref<AttachmentViewElement> _rewardItem;
  Ref<Tidewell::ListTarget> _permanentListTarget;
  Ref<Tidewell::ListTarget> _temporaryListTarget;
  Ref<SceneObject> _permanentPanel;
  Ref<SceneObject> _temporaryPanel;
  Ref<TextTarget> _timer;

  Subscriptions _compositeDisposable;
  CancellationSource _countdown;

  STORED(LocationCompletePopup, BaseUiElement, _headerText, _messageText, _rewardItem, _permanentListTarget,
         _temporaryListTarget, _permanentPanel, _temporaryPanel, _timer);
};

}  // namespace Tidewell
