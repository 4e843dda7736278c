#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/events/subscription.h"
#include "base/time/time_span.h"
#include "engine/scene/component.h"
#include "game/commerce/offers/offer_popup_description.h"
#include "game/commerce/offers/popups/base_offer_popup_model.h"
#include "game/profile/player/consumable_count.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class IConsumableConfig;
class IOffer;
class Image;
class Sprite;
class SceneObject;
class TextTarget;
class Timer;

// The interface mark of an offer's screen icon is this and the offer's skin.
inline constexpr const char* MARK_POINTER_PREFIX = "offer_panel_btn_";

// What all offer popups share: closing, the offer's countdown, the last chance with its own countdown and the warning
// before it is left, the pointer at the icon after an automatic popup, and the reward messages of a purchase.
class OfferPopupCore : public UiElementCore {
protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  void OnModelUpdated() override;

  // Asks whether the last chance should really be left.
  void ShowCloseAlert(Ref<IOffer> offer);
  void OnPurchaseCompleted(ConsumableCounts rewards);
  void UpdateLastChanceState();
  void UpdateTimer(TimeSpan timeLeft);
  void UpdateLastChanceTimer(TimeSpan timeLeft);
  void OnTimerEnd();

  virtual Ref<BaseOfferPopupModel> OfferModel() const = 0;
  Ref<IOffer> CurrentOffer() const;
  const Ref<Button>& CloseButton() const { return _closeButton; }
  const Ref<Button>& CloseAreaButton() const { return _closeAreaButton; }

  void StopListening();
  void ReleaseLastChanceTimer();

private:
  void OnLastChanceTick();

  Ref<Button> _closeButton;
  Ref<Button> _closeAreaButton;
  Ref<TextTarget> _timerText;
  Ref<SceneObject> _regularElements;
  Ref<SceneObject> _lastChanceElements;
  Ref<TextTarget> _lastChanceTimerText;
  int _timeComponentsCount = 2;

  Ref<Timer> _lastChanceTimer;
  Subscription _lastChanceTick;
  Subscription _offerTick;
  Subscription _offerEnd;

  STORED(OfferPopupCore, UiElementCore, _closeButton, _closeAreaButton, _timerText, _regularElements,
         _lastChanceElements, _lastChanceTimerText, _timeComponentsCount);
};

// The base of the popup of one kind of offer, typed by the offer and the model.
template <class TOffer, class TModel>
class BaseOfferPopup : public BaseUiElement<TModel, OfferPopupCore> {
protected:
  Ref<BaseOfferPopupModel> OfferModel() const final { return this->Model(); }
  Ref<TOffer> Offer() const { return this->Model() ? As<TOffer>(this->Model()->Offer()) : nullptr; }
};

// One reward in an offer's cell. A view with an override uid is kept for that consumable, and keeps its own picture.
// A press names the reward, from the press to its release and a while after a short tap.
class OfferAttachmentItem final : public Component {
public:
  const std::string& OverrideConsumableUid() const { return _overrideConsumableUid; }
  void Set(const Ref<IConsumableConfig>& config, int count);

private:
  void OnDisable() override { _naming.Reset(); }

  Ref<Image> _icon;
  Ref<TextTarget> _countText;
  std::string _overrideConsumableUid;
  std::string _overrideConsumablePrefix;
  Subscription _naming;

  STORED(OfferAttachmentItem, Component, _icon, _countText, _overrideConsumableUid, _overrideConsumablePrefix);
};

// The look of one decoration that a decoration offer can sell: its picture and its header.
struct OfferDecorInfo {
  const std::string& Id() const { return id; }
  const Ref<Sprite>& Icon() const { return _icon; }
  const std::string& KeyTextDecor() const { return _keyTextDecor; }

  std::string id;
  Ref<Sprite> _icon;
  std::string _keyTextDecor;

  STORED_RECORD(id, _icon, _keyTextDecor);
};

}  // namespace Tidewell
