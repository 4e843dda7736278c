#pragma once

#include <vector>

#include "base/async/task.h"
#include "base/events/subscription.h"
#include "base/time/time_span.h"
#include "game/battle_pass/season/battle_pass_source_type.h"
#include "game/battle_pass/server/battle_pass_offer.h"
#include "game/commerce/offers/popups/base_offer_popup.h"
#include "game/commerce/offers/screen/offer_screen_items.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class BattlePassSeasonViewOverrider;
class Button;
class IBattlePass;
class Image;
class SceneObject;
class TextTarget;

// Opens the premium offer of the running season, at the sale's price while the offers server runs one.
class ShowBattlePassOfferPopupCommand {
public:
  explicit ShowBattlePassOfferPopupCommand(BattlePassSourceType sourceType) : _sourceType(sourceType) {}

  // Ends once the popup is shown; without a running season it shows nothing.
  Task<> Execute(this ShowBattlePassOfferPopupCommand self);

private:
  BattlePassSourceType _sourceType{};
};

// The premium track for sale: its price, the sale's discount and time while one runs, buy and close.
class BattlePassOfferPopup final : public BaseOfferPopup<BattlePassOffer, BattlePassOfferPopupModel> {
protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  void UpdateSale();
  void UpdatePrice();
  void OnBuyClick();
  void OnCloseClick();

  Ref<TextTarget> _price;
  Ref<TextTarget> _saleText;
  std::vector<Ref<SceneObject>> _saleObjects;
  Ref<Button> _buyButton;

  STORED(BattlePassOfferPopup, BaseOfferPopup, _price, _saleText, _saleObjects, _buyButton);
};

// Opens the premium offer, with the season's icon and a mark while a sale runs.
class BattlePassBuyButton final : public SimpleUiElement {
protected:
  Task<> OnCreateElement() override;

private:
  void ShowSale();
  void OnBuyClick();

  Ref<Button> _buyButton;
  Ref<Image> _seasonIcon;
  Ref<Image> _saleIcon;
  BattlePassSourceType _sourceType = BattlePassSourceType::Reward;

  STORED(BattlePassBuyButton, SimpleUiElement, _buyButton, _seasonIcon, _saleIcon, _sourceType);
};

// What the screen shows of the premium offer, only while the season's premium track is not bought.
class BattlePassOfferUiElement final : public SimpleUiElement {
protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  Ref<SceneObject> _offerContent;
  Ref<Image> _seasonIcon;

  Subscription _compositeDisposable;

  STORED(BattlePassOfferUiElement, SimpleUiElement, _offerContent, _seasonIcon);
};

// A running battle pass sale among the offers on the screen, with the season's icon; gone once premium is bought.
class BattlePassOfferScreenItem final : public OfferScreenItem {
public:
  void Set(Ref<IOffer> offer, std::function<void()> onClick) override;
  void Dispose() override;
  void SetIcon(const Ref<BattlePassSeasonViewOverrider>& overrider);

private:
  Ref<Image> _icon;
  int _maxIconHeight = 100;

  Subscription _disposable;

  STORED(BattlePassOfferScreenItem, OfferScreenItem, _icon, _maxIconHeight);
};

struct BankBattlePassOfferItemModel final : BaseUiElementModel {
  Ref<IBattlePass> BattlePass;
  Ref<BattlePassOffer> Offer;
};

// The premium track in the currency bank: its price and time left, or the sale's.
class BankBattlePassOfferItem final : public BaseUiElement<BankBattlePassOfferItemModel> {
protected:
  Task<> OnCreateElement() override;

private:
  void UpdatePrice();
  TimeSpan UpdateSale();
  void UpdateTimer(TimeSpan remaining);
  void OnBuyClick();

  Ref<TextTarget> _price;
  Ref<TextTarget> _remainingTime;
  Ref<TextTarget> _saleText;
  std::vector<Ref<SceneObject>> _saleObjects;
  Ref<Button> _buyButton;
  Ref<Button> _infoButton;

  STORED(BankBattlePassOfferItem, BaseUiElement, _price, _remainingTime, _saleText, _saleObjects, _buyButton,
         _infoButton);
};

// Its opener sets OnHide.
struct BattlePassPremiumBoughtPopupModel final : BaseUiElementModel {};

// The premium track is the player's: shown after the purchase, and closed only after a moment.
class BattlePassPremiumBoughtPopup final : public BaseUiElement<BattlePassPremiumBoughtPopupModel> {
protected:
  Task<> OnCreateElement() override;

private:
  Task<> UnlockClose(CancellationToken token);

  Ref<Button> _closeButton;
  float _closeDelay = 1;

  STORED(BattlePassPremiumBoughtPopup, BaseUiElement, _closeButton, _closeDelay);
};

}  // namespace Tidewell
