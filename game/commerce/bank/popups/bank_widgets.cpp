/*
 * Draws the cards of the banks and turns taps on them into calls of the callbacks in their models.
 * OnShow fills a card from its model and binds its buy button through BindBuy, and OnHide unbinds
 * it, so the two must stay paired. Bundles and plain packs share PackFace for amount and price,
 * while a consumable's pack works out its own because its price can change from free to paid while
 * it is on screen. The preview icon, the attachment cell and the "More offers" button are smaller
 * pieces that the popups use directly or inside the cards.
 */
#include "game/commerce/bank/popups/bank_widgets.h"

#include "base/text/text.h"
#include "engine/animation/skeleton_graphic.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/bank/configs/bank_consumable_offers_config.h"
#include "game/commerce/bank/configs/bank_items_config.h"
#include "game/commerce/bank/popups/bank_tooltips.h"
#include "game/commerce/bank/provider/i_bank_provider.h"
#include "game/commerce/store/i_store_service.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/targets/graphic_material.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {
namespace {

// What a pack of a currency bank shows: its amount after the level's modifier, and its price, in money for diamonds
// and in the price currency for anything else.
struct PackFace {
  // Each of these may be null; Show then leaves that part out, so cards with fewer parts can use
  // it too.
  Ref<TextTarget> Quantity;
  Ref<Image> CommodityIcon;
  Ref<TextTarget> Price;
  Ref<Image> PriceCurrencyIcon;

  // Returns the amount it displayed, so that a caller can repeat the same figure elsewhere, as
  // BankBundleOffer does in its tooltip.
  int Show(const IBankItem& item, const ItemConsumableConfig& commodity, const Ref<ItemConsumableConfig>& priceCurrency,
           float modifier, const Ref<IStoreService>& store) const {
    // The rounding is given the commodity's uid along with the modifier, so it can differ between
    // commodities. The card must show this result and not a product worked out separately.
    const int amount =
        BankCommodityModifierHelper::GetModifiedQuantityWithRounding(item.Quantity(), modifier, commodity.Uid());
    if (Quantity) Quantity->SetText(LocalizationUtility::ToLocalizedString(amount));
    if (CommodityIcon) CommodityIcon->SetOverrideSprite(commodity.Icon());
    // Compared by uid, so two config objects for the same consumable count as equal.
    const bool forMoney = commodity.Uid() == Global::Config::Consumable::GetDiamondConfig()->Uid();
    if (PriceCurrencyIcon) {
      // A money price brings its own currency sign from the store, so the icon is switched off. It
      // is switched on again for other prices, as the same card may be shown with another model.
      PriceCurrencyIcon->Owner()->SetActive(!forMoney);
      if (!forMoney && priceCurrency) PriceCurrencyIcon->SetOverrideSprite(priceCurrency->Icon());
    }
    // For money the store is asked by the pack's PriceCurrencyUid, and "-" stands in when there is
    // no store. Any other price is the plain number beside the currency's icon.
    if (Price)
      Price->SetText(forMoney ? (store ? store->GetLocalizedPrice(item.PriceCurrencyUid()) : "-")
                              : std::to_string(item.Price()));
    return amount;
  }
};

// A pack sold for real money asks through the store's own sheet; one whose price is in diamonds asks here.
bool AsksFirst(const IBankItem& item, const ItemConsumableConfig& commodity) {
  // A pack of another currency priced at 50 asks first; the same pack at 0 does not, nor does a
  // pack of diamonds at whatever price.
  return commodity.Uid() != Global::Config::Consumable::GetDiamondConfig()->Uid() && item.Price() > 0;
}

// Every pack of every bank buys through the one two-tap button: a diamond price arms on the first tap and pays on the
// second, while a pack that needs no asking (sold for money, or free) goes on the first.
void BindBuy(const Ref<Button>& button, Action buy, std::function<bool()> asksFirst) {
  // The ConfirmButton sits on the same scene object as the button. Without it nothing is bound, so
  // the card still shows but cannot buy.
  const auto confirm = button ? button->Owner()->GetComponent<ConfirmButton>() : nullptr;
  if (!confirm) return Log::Error("A bank pack's buy button has no ConfirmButton");
  confirm->Reload();
  // Assigned, not added, so showing a card again replaces the earlier handler and one purchase is
  // not reported twice.
  confirm->OnPressed = std::move(buy);
  // The button wants the opposite answer, whether it may skip the second tap. It is stored as a
  // function so that the answer can be worked out when the button asks, which BankOfferItem relies
  // on.
  confirm->IsAutoConfirmed = [asksFirst = std::move(asksFirst)] { return !asksFirst(); };
}

void UnbindBuy(const Ref<Button>& button) {
  // A button without the component is passed over silently here, since BindBuy has already logged
  // it.
  if (const auto confirm = button ? button->Owner()->GetComponent<ConfirmButton>() : nullptr) {
    confirm->ClearOnPressed();
    confirm->Reload();
  }
}

void ShowPreview(const Ref<BankPreviewIcon>& preview, const IBankItem& item) {
  if (!preview) return;
  const auto model = New<BankPreviewIconModel>();
  model->SkeletonData = item.SkeletonData();
  model->AnimationName = item.AnimationName();
  preview->SetAndUpdateModel(model);
}

}  // namespace

Task<> BankPreviewIcon::OnCreateElement() {
  if (_skeletonGraphic) {
    // The data goes in first because the animation state belongs to it. A graphic with no state,
    // or a model with no animation name, is left without an animation being started; otherwise the
    // named one loops.
    _skeletonGraphic->SetData(Model()->SkeletonData);
    if (_skeletonGraphic->State() && !Model()->AnimationName.empty())
      _skeletonGraphic->State()->SetAnimation(0, Model()->AnimationName, true);
  }
  return BaseUiElement::OnCreateElement();
}

Task<> BankPreviewIcon::OnDestroyElement() {
  if (!_skeletonGraphic) co_return;
  // The graphic is switched off first, and the task ends a frame later, so the rest of the
  // teardown that waits for it comes after the graphic has left the screen.
  _skeletonGraphic->Owner()->SetActive(false);
  co_await NextFrame();
}

namespace Bank {

// Hides the number once the goods have set off; the icon is not touched here.
void AttachmentViewElement::OnEffectPlayed() { _consumableCount->Owner()->SetActive(false); }

void AttachmentViewElement::OnModelUpdated() {
  // An empty cell keeps its objects active and only blanks them, with no text and a transparent
  // icon.
  if (Model()->IsEmpty || !Model()->ConsumableAttachment) {
    _consumableCount->SetText("");
    _consumableIcon->SetColor(Color::Clear());
    return;
  }
  _consumableCount->SetText(LocalizationUtility::ToTimesString(Model()->ConsumableAttachment->Count()));
  // The width follows the text, so it has to be set after it.
  _consumableCount->SetPreferredWidth();
  // Undoes the transparent colour from an earlier empty model, without which a reused cell would
  // stay invisible.
  _consumableIcon->SetColor(Color::White());
  _consumableIcon->SetOverrideSprite(Model()->ConsumableAttachment->ItemConfig()->Icon());
}

}  // namespace Bank

// The blue look of a starter pack, and the orange one of every other bundle.
struct BankBundleOfferViewOverrider {
  void OverrideView(const BankBundleOfferModel& model) const {
    const bool blue = model.BankBundle->IsStarterPack();
    // Swaps a picture only when the chosen look has a sprite for it; otherwise the image keeps
    // what it has. A look may therefore leave out pictures that do not differ.
    const auto paint = [blue](const Ref<Image>& image, const Ref<Sprite>& orange, const Ref<Sprite>& blueOne) {
      if (image && (blue ? blueOne : orange)) image->SetSprite(blue ? blueOne : orange);
    };
    paint(_bundleBackground, _orangeBundleBackground, _blueBundleBackground);
    paint(_getInfoIcon, _orangeGetInfoIcon, _blueGetInfoIcon);
    paint(_belt, _orangeBelt, _blueBelt);
    paint(_additionalItemsBackground, _orangeAdditionalItemsBackground, _blueAdditionalItemsBackground);
    if (_bundleName) _bundleName->SetMaterial(blue ? _blueFontMaterial : _orangeFontMaterial);
  }

  Ref<Image> _bundleBackground;
  Ref<Image> _getInfoIcon;
  Ref<Image> _belt;
  Ref<Image> _additionalItemsBackground;
  Ref<TextTarget> _bundleName;
  Ref<Sprite> _orangeBundleBackground;
  Ref<Sprite> _blueBundleBackground;
  Ref<Sprite> _orangeGetInfoIcon;
  Ref<Sprite> _blueGetInfoIcon;
  Ref<Sprite> _orangeBelt;
  Ref<Sprite> _blueBelt;
  Ref<Sprite> _orangeAdditionalItemsBackground;
  Ref<Sprite> _blueAdditionalItemsBackground;
  GraphicMaterial _orangeFontMaterial;
  GraphicMaterial _blueFontMaterial;

  STORED_RECORD(_bundleBackground, _getInfoIcon, _belt, _additionalItemsBackground, _bundleName,
                _orangeBundleBackground, _blueBundleBackground, _orangeGetInfoIcon, _blueGetInfoIcon, _orangeBelt,
                _blueBelt, _orangeAdditionalItemsBackground, _blueAdditionalItemsBackground, _orangeFontMaterial,
                _blueFontMaterial);
};

// A bundle of a currency bank, in the blue starter look or the orange one, with its extras and one marker.
class BankBundleOffer final : public BaseUiElement<BankBundleOfferModel> {
  // Needs a model with both a bundle and a commodity config, as they are used without a check.
  void OnShow() override {
    const auto& model = *Model();
    const auto& bundle = *model.BankBundle;
    _viewOverrider.OverrideView(*Model());
    _bundleName->SetLocalizationKey(bundle.BundleNameLocalizationKey());
    const int amount = PackFace{_commodityQuantity, _commodityIcon, _price, _priceCurrencyIcon}.Show(
        bundle, *model.CommodityConfig, model.PriceCurrencyConfig, model.CommodityModifier, model.StoreManager);
    ShowPreview(_previewIcon, bundle);

    // The markers are first switched off together, since the card can be shown again for another
    // bundle and would otherwise keep the old one.
    for (const auto& marker : {_bestPriceMarker, _bestValueMarker, _newBundleMarker})
      if (marker) marker->SetActive(false);
    // At most one marker shows, in this order: best price, best value, new. A new starter pack
    // with ShowBestValueMarker set thus shows the best-value marker. If the winning marker is
    // missing from the card, no lower one takes its place.
    const Ref<SceneObject> marker = model.ShowBestPriceMarker   ? _bestPriceMarker
                                    : model.ShowBestValueMarker ? _bestValueMarker
                                    : bundle.IsNew()            ? _newBundleMarker
                                                                : nullptr;
    if (marker) marker->SetActive(true);

    std::vector<Ref<Bank::AttachmentViewElementModel>> extras;
    // Only attachments that are item consumables become cells; others are skipped, and
    // ShowTooltipOnTap makes the same choice so that the card and its tooltip list the same
    // extras.
    if (bundle.AdditionalItemAttachmentContainer())
      for (const auto& attachment : bundle.AdditionalItemAttachmentContainer()->GetAttachments())
        if (const auto goods = As<IItemConsumableAttachment>(attachment)) {
          const auto cell = New<Bank::AttachmentViewElementModel>();
          cell->ConsumableAttachment = AttachmentExtension::ToItemAttachment(*goods);
          extras.push_back(cell);
        }
    if (_bankPurchaseItems) _bankPurchaseItems->SetData(_attachmentViewElementTemplate, extras);
    // Showing the card is enough to count as seen; no tap is needed. The popup gathers these
    // reports and publishes them when it closes.
    if (bundle.IsNew() && model.MarkBundleSeen) model.MarkBundleSeen(model.BankBundle);
    ShowTooltipOnTap(amount);

    // The answer is worked out now and kept, since nothing here expects a bundle's price to change
    // while it is on show.
    BindBuy(_buyButton, Bind(this, &BankBundleOffer::OnBuy),
            [asks = AsksFirst(bundle, *model.CommodityConfig)] { return asks; });
  }

  void OnHide() override {
    UnbindBuy(_buyButton);
    // Takes the presenter out of the field before disposing of it, so a second hide, or one
    // without a show before it, finds nothing to dispose of.
    if (const auto presenter = std::exchange(_tooltipPresenter, nullptr)) presenter->Dispose();
  }

  // A tap on the bundle's clickable parts shows what it holds, and another hides it.
  void ShowTooltipOnTap(int amount) {
    // Builds the tooltip's model up front, while the card is shown; the amount is passed in so
    // that it matches the one on the card, modifier included.
    const auto tooltip = New<BankBundleTooltipModel>();
    if (Model()->BankBundle->AdditionalItemAttachmentContainer())
      for (const auto& attachment : Model()->BankBundle->AdditionalItemAttachmentContainer()->GetAttachments())
        if (const auto goods = As<IItemConsumableAttachment>(attachment))
          tooltip->ItemConsumableAttachments.push_back(goods);
    tooltip->CommodityConfig = Model()->CommodityConfig;
    tooltip->CommodityQuantity = amount;
    // Without a target the tooltip can still be filled, but BankBundleTooltip then does not move
    // itself.
    tooltip->TargetTransform = _tooltipTarget ? _tooltipTarget->GetComponent<RectTransform>() : nullptr;
    tooltip->Offset = _tooltipOffset;
    // Inactive children are included, so parts that are switched on later also react to a tap.
    tooltip->ObserverComponents = Owner()->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
    _tooltipPresenter = New<LayoutTooltipPresenter>(tooltip, AssetReference(), -1.f);
  }

  void OnBuy() {
    // Only reports the choice, with the bundle and the uid of the price currency; the popup's
    // callback completes its source with them.
    if (Model()->Buy) Model()->Buy(Model()->BankBundle, Model()->PriceCurrencyConfig->Uid());
  }

  Ref<TextTarget> _bundleName;
  Ref<BankPreviewIcon> _previewIcon;
  Ref<SceneObject> _attachmentViewElementTemplate;
  Ref<ListTarget> _bankPurchaseItems;
  Ref<TextTarget> _commodityQuantity;
  Ref<Image> _commodityIcon;
  Ref<TextTarget> _price;
  Ref<Image> _priceCurrencyIcon;
  Ref<Button> _buyButton;
  Ref<SceneObject> _bestPriceMarker;
  Ref<SceneObject> _bestValueMarker;
  Ref<SceneObject> _newBundleMarker;
  BankBundleOfferViewOverrider _viewOverrider;
  Ref<SceneObject> _tooltipTarget;
  Vector2 _tooltipOffset;
  // Exists only between OnShow, which creates it, and OnHide, which disposes of it, so it is not
  // stored.
  Ref<LayoutTooltipPresenter> _tooltipPresenter;

  STORED(BankBundleOffer, BaseUiElement, _tooltipTarget, _tooltipOffset, _bundleName, _previewIcon,
         _attachmentViewElementTemplate, _bankPurchaseItems, _commodityQuantity, _commodityIcon, _price,
         _priceCurrencyIcon, _buyButton, _bestPriceMarker, _bestValueMarker, _newBundleMarker, _viewOverrider);
};

// A plain pack of a currency bank.
class BankItemOffer final : public BaseUiElement<BankItemOfferModel> {
  void OnShow() override {
    const auto& model = *Model();
    // The returned amount is not needed here, as a plain pack has no tooltip to repeat it.
    PackFace{_commodityQuantity, _commodityIcon, _price, _priceCurrencyIcon}.Show(
        *model.BankItem, *model.CommodityConfig, model.PriceCurrencyConfig, model.CommodityModifier,
        model.StoreManager);
    ShowPreview(_previewIcon, *model.BankItem);
    // As with bundles, whether to ask is settled when the card is shown.
    BindBuy(_buyButton, Bind(this, &BankItemOffer::OnBuy),
            [asks = AsksFirst(*model.BankItem, *model.CommodityConfig)] { return asks; });
  }

  void OnHide() override { UnbindBuy(_buyButton); }

  void OnBuy() {
    if (Model()->Buy) Model()->Buy(Model()->BankItem, Model()->PriceCurrencyConfig->Uid());
  }

  Ref<BankPreviewIcon> _previewIcon;
  Ref<TextTarget> _commodityQuantity;
  Ref<Image> _commodityIcon;
  Ref<TextTarget> _price;
  Ref<Image> _priceCurrencyIcon;
  Ref<Button> _buyButton;

  STORED(BankItemOffer, BaseUiElement, _previewIcon, _commodityQuantity, _commodityIcon, _price, _priceCurrencyIcon,
         _buyButton);
};

// A pack of a consumable's bank, with its special-offer count and its free first pack.
class BankOfferItem final : public BaseUiElement<BankOfferItemModel> {
  void OnShow() override {
    // Asked at the tap, since the free first pack turns into a priced one once taken.
    BindBuy(_buyButton, Bind(this, &BankOfferItem::OnBuy),
            Bind(this, [this] { return !ShowsFree() && Model()->ConsumableOffer->Price() > 0; }));
    UpdateContent();
  }

  void OnHide() override { UnbindBuy(_buyButton); }

  // Free only if the offer allows it, the player's state can be read and the free pack has not
  // been taken yet. When the state is missing, the pack counts as priced, so it is not given away
  // by mistake.
  bool ShowsFree() const {
    const auto state = ProfileServiceUtility::GetModel<IStateModel>();
    return Model()->ConsumableOffer->FreeSampleAvailable() && state && !state->FreeEnergyPackBought();
  }

  void OnBuy() {
    // The goods fly from the appearance point if the card has one, and from the card itself
    // otherwise.
    if (Model()->BuyClick)
      Model()->BuyClick(Model()->ConsumableOffer,
                        _currencyAppearancePoint ? _currencyAppearancePoint->Position() : Owner()->Position());
    // Drawn again straight after the click, since it may have used up the free pack; the price and
    // its icon then come back.
    UpdateContent();
  }

  void UpdateContent() const {
    const auto& model = *Model();
    const auto& offer = *model.ConsumableOffer;
    // The two holders are switched in opposite ways, so the card shows either the plain count or
    // the old and new counts of the special offer.
    if (_specialCountHolder) _specialCountHolder->SetActive(model.SpecialOffer);
    if (_mainCountHolder) _mainCountHolder->SetActive(!model.SpecialOffer);
    if (model.SpecialOffer) {
      if (_specialOldCountText) _specialOldCountText->SetText(LocalizationUtility::ToGroupedString(offer.Count()));
      if (_specialNewCountText)
        _specialNewCountText->SetText(LocalizationUtility::ToGroupedString(offer.SpecialOfferCount()));
    } else if (_mainCountText) {
      // With a format, the filled-in text is used as a localization key and not shown as it is:
      // "pack_{0}" with a count of 5 looks up "pack_5". Without one the count itself is shown,
      // with grouped digits.
      if (offer.CountFormat().empty())
        _mainCountText->SetText(LocalizationUtility::ToGroupedString(offer.Count()));
      else
        _mainCountText->SetLocalizationKey(ReplaceAll(offer.CountFormat(), "{0}", std::to_string(offer.Count())));
    }
    if (!model.SpecialOffer && _mainCountCaptionText) _mainCountCaptionText->SetLocalizationKey(offer.CountTextKey());
    if (_offerImage) _offerImage->SetOverrideSprite(offer.Icon());

    // Read once, so the word for the price and the icon beside it cannot disagree.
    const bool free = ShowsFree();
    if (free)
      _priceText->SetLocalizationKey("offer.free2");
    else
      _priceText->SetText(LocalizationUtility::ToGroupedString(offer.Price()));
    // A free pack shows no diamond beside its word.
    if (_priceIcon) _priceIcon->SetActive(!free);
  }

  Ref<SceneObject> _mainCountHolder;
  Ref<TextTarget> _mainCountText;
  Ref<TextTarget> _mainCountCaptionText;
  Ref<SceneObject> _specialCountHolder;
  Ref<TextTarget> _specialOldCountText;
  Ref<TextTarget> _specialNewCountText;
  Ref<TextTarget> _priceText;
  Ref<SceneObject> _priceIcon;
  Ref<Button> _buyButton;
  Ref<Image> _offerImage;
  Ref<SceneObject> _currencyAppearancePoint;

  STORED(BankOfferItem, BaseUiElement, _mainCountHolder, _mainCountText, _mainCountCaptionText, _specialCountHolder,
         _specialOldCountText, _specialNewCountText, _priceText, _priceIcon, _buyButton, _offerImage,
         _currencyAppearancePoint);
};

Task<> MoreButtonItem::OnCreateElement() {
  // Without a sprite in the model the arrow keeps the picture it was built with.
  if (_arrowIcon && Model()->Icon) _arrowIcon->SetOverrideSprite(Model()->Icon);
  if (_label) _label->SetMaterial(Model()->LabelTextMaterial);
  if (_ribbon) _ribbon->SetActive(Model()->IsNew);
  // Subscribed at creation rather than at each show or update, so one tap calls OnClick once
  // however often the model is updated.
  EngineEvents() += _button->OnClick.Subscribe(this, &MoreButtonItem::OnClick);
  return BaseUiElement::OnCreateElement();
}

void MoreButtonItem::OnModelUpdated() {
  // Only the ribbon follows later updates; the icon and the label's material are read once at
  // creation. That suits FillBundles, which changes nothing but IsNew.
  if (_ribbon) _ribbon->SetActive(Model()->IsNew);
}

void MoreButtonItem::OnClick() {
  // The callback is looked up at the tap, so the button uses whatever its model holds then, and
  // does nothing when there is none.
  if (Model()->OnClick) Model()->OnClick();
}

REGISTER_STORED(BankPreviewIcon);
REGISTER_STORED(Bank::AttachmentViewElement);
REGISTER_STORED(BankBundleOffer);
REGISTER_STORED(BankItemOffer);
REGISTER_STORED(BankOfferItem);
REGISTER_STORED(MoreButtonItem);

}  // namespace Tidewell
