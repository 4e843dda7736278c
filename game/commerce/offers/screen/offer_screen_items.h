#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/events/subscription.h"
#include "base/time/time_span.h"
#include "game/commerce/offers/offers_messages.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class IOffer;
class SceneObject;
class TextTarget;

// The icon of a running offer beside the counters: its countdown, and a tap that opens its popup.
class OfferScreenItem : public SimpleUiElement {
public:
  const Ref<IOffer>& Offer() const { return _offer; }

  // Also how the icon is let go.
  virtual void Dispose();
  virtual void Set(Ref<IOffer> offer, std::function<void()> onClick);

  void UpdateTimer();
  void UpdateTimer(TimeSpan timeLeft);

private:
  void OnTick(TimeSpan timeLeft);
  void OnLanguageChanged();

  Ref<TextTarget> _timerText;
  Ref<Button> _button;
  int _timeStringComponentsCount = 2;
  Ref<TextTarget> _debugText;

  Ref<IOffer> _offer;
  Subscription _tick;
  Subscription _click;
  Subscription _languageChanged;

  STORED(OfferScreenItem, SimpleUiElement, _timerText, _button, _timeStringComponentsCount, _debugText);
};

// The column of offer icons on a screen. Each panel has its own filters; it also opens the last chances.
class OffersContainerUiElement final : public SimpleUiElement {
public:
  enum class OfferLocationType { Everywhere = 0, Location = 1, Underwater = 2 };
  NESTED_ENUM_NAMES(OfferLocationType, Everywhere, Location, Underwater);

  // Opens the last chance of every known offer that waits for one.
  static void ShowLastChanceOffers(const Ref<class IOffersProvider>& provider);

  // The icon that stands for the offer of that uid, if any.
  Ref<OfferScreenItem> Item(const std::string& offerUid) const;

protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  Task<> CreateOfferElement(Ref<IOffer> offer);
  Task<> UpdatePanel();
  void OnStarted(const Message::Offers::Started& message);
  void OnEnded(const Message::Offers::Ended& message);
  void OnCleared(const Message::Offers::Cleared& message);
  void ClearOffer(const std::string& uid);
  void SortList();
  bool GetOfferShown(const IOffer& offer) const;
  bool PassesUidFilters(const IOffer& offer) const;

  std::vector<std::string> _ignoreId;
  std::vector<std::string> _drawOnly;
  Ref<SceneObject> _listParent;
  OfferLocationType _locationType = OfferLocationType::Everywhere;
  Ref<SceneObject> _piggyBankSlot;

  std::map<std::string, Ref<OfferScreenItem>> _items;
  Subscriptions _disposable;

  STORED(OffersContainerUiElement, SimpleUiElement, _ignoreId, _drawOnly, _listParent, _locationType, _piggyBankSlot);
};

// The model of an offer's icon in the left column of temporary elements.
class CrossPromoIconModel final : public BaseUiElementModel {
public:
  Ref<IOffer> Offer;
};

// An offer's icon in the left column: its picture, and a tap that opens its popup.
class CrossPromoUiElement final : public BaseUiElement<CrossPromoIconModel> {
protected:
  Task<> OnCreateElement() override;

private:
  void OnClick();

  Ref<class Image> _icon;
  Ref<Button> _button;

  STORED(CrossPromoUiElement, BaseUiElement, _icon, _button);
};

}  // namespace Tidewell
