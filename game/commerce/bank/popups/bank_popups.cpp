/*
 * Runs the bank popups: the currency bank with bundles, battle pass and packs, the plainer bank of
 * one consumable with its energy variant, and the popup that shows what was bought. The popups
 * build a model for each card and put callbacks into it; the cards show the model and call back on
 * a tap. In the currency bank a tap completes BuyItemSource with the pick, and closing cancels
 * that source; in the consumable bank it goes to the opener's OnBuyClick. UpdateBankOffers lays
 * out the currency bank at creation and again on "More offers". Its three fill tasks may finish
 * later, so they check that the owner is alive before they fill a list.
 */
#include <algorithm>

#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/analytics/advertising/ad_provider.h"
#include "game/analytics/advertising/ad_ui_elements.h"
#include "game/analytics/advertising/advertising_messages.h"
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/i_battle_pass.h"
#include "game/battle_pass/server/battle_pass_offer.h"
#include "game/battle_pass/ui/battle_pass_offer_ui.h"
#include "game/commerce/bank/bank_messages.h"
#include "game/commerce/bank/configs/bank_consumable_offers_config.h"
#include "game/commerce/bank/configs/bank_items_config.h"
#include "game/commerce/bank/popups/bank_popup_models.h"
#include "game/commerce/bank/popups/bank_widgets.h"
#include "game/commerce/bank/provider/i_bank_provider.h"
#include "game/commerce/store/i_store_service.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/narrative/nodes/condition_checks.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/localization/localization_tag.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {
namespace {

// A stable sort by a key; the standard one cannot be used with this library. The lists are a few entries long.
template <class T, class Key>
void StableSortBy(std::vector<T>& items, Key key, bool descending = false) {
  // An insertion sort: each entry moves left past its neighbours until it meets one it must not
  // pass. The key is computed again at every comparison, so it has to be cheap and give the same
  // answer throughout the sort. Empty and one-entry lists fall straight through.
  for (size_t i = 1; i < items.size(); ++i)
    for (size_t j = i; j > 0; --j) {
      const auto left = key(items[j - 1]);
      const auto right = key(items[j]);
      // Equal keys stop the move in both directions, and that is what makes the sort stable.
      // Descending with keys 5, 9, 9: the first 9 passes the 5, then the second 9 passes the 5 and
      // stops at the first 9, giving 9, 9, 5 with the two nines in their old order.
      if (descending ? !(left < right) : !(right < left)) break;
      std::swap(items[j - 1], items[j]);
    }
}

// Those whose sorting conditions hold, the heaviest first; equal weights keep their order.
template <class Item>
Task<std::vector<Ref<Item>>> MostImportant(std::vector<Ref<Item>> items) {
  // The list comes in by value because this is a coroutine: it works on its own copy while it
  // waits, whatever happens to the caller's list.
  std::vector<Ref<Item>> kept;
  for (const auto& item : items) {
    // The conditions are awaited item by item, in list order, so the time taken adds up over the
    // items. An item whose check comes back null is kept, just like one whose check holds.
    const auto check = co_await ConditionExtensions::CheckAll(item->SortingConditions(), true, false);
    if (!check || check->Result) kept.push_back(item);
  }
  // Weight decides only who gets a place. Callers cut the list after this and then put the
  // survivors back in display order with SortByIndex.
  StableSortBy(kept, [](const auto& item) { return item->Weight(); }, true);
  co_return kept;
}

// The second argument takes a card's model to the bundle or pack inside it, whose Index() gives
// the place in the row, lowest first. One function thus serves both kinds of card.
template <class Model>
void SortByIndex(std::vector<Ref<Model>>& models, auto item) {
  StableSortBy(models, [&](const auto& model) { return item(*model)->Index(); });
}

}  // namespace

// The bank of a currency, compact or in full: bundles, the battle pass and packs in one horizontal scroll.
class OfferBankPopup final : public BaseUiElement<OfferBankPopupModel> {
  void OnValidate() override {
    BaseUiElement::OnValidate();
    // A material with neither a tint nor the grey flag counts as not set. This only logs, so the
    // popup still works with the label it has.
    if (!_buttonLabelTextMaterial.Tint && !_buttonLabelTextMaterial.IsGrey)
      Log::Error("MoreButtonItem font material is null");
  }

  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    // The bank's own video may be started by this look.
    if (_adPlacementType != 0)
      if (const auto ads = Session::Provider::TryGet<IAdProvider>())
        co_await ads->TryGetAvailablePromotionalByPlacement(static_cast<AdPlacementType>(_adPlacementType));
    // The model has to exist before UpdateBankOffers below, since FillBundles writes the "new"
    // flag into it whenever the short row is built. The popup keeps its own reference so that it
    // can change the flag later, after the button has been given the model.
    _moreModel = New<MoreButtonItemModel>();
    _moreModel->OnClick = Bind(this, &OfferBankPopup::OnGetMoreButtonClicked);
    _moreModel->Icon = _buttonIconSprite;
    _moreModel->LabelTextMaterial = _buttonLabelTextMaterial;
    if (_getMoreOffersButton) _getMoreOffersButton->SetAndUpdateModel(_moreModel);

    // Without a commodity the icon's override is cleared, ShowHeld writes nothing, and the
    // messages carry an empty uid.
    const auto& commodity = Model()->CommodityConfig;
    if (_commodityIcon) _commodityIcon->SetOverrideSprite(commodity ? commodity->Icon() : nullptr);
    ShowHeld();
    // The amount held follows every change while the bank is open: a pack bought or a video watched here.
    EngineEvents() +=
        Message::Other::UpdateConsumables::Subscribe(this, [this](const Message::Other::UpdateConsumables& update) {
          const auto& commodity = Model()->CommodityConfig;
          for (const auto& change : update.Consumables)
            if (commodity && change.Config && change.Config->Uid() == commodity->Uid()) return ShowHeld();
        });
    UpdateBankOffers(false);
    if (_title) _title->SetLocalizationKey(Model()->TitleLocalizationKey);
    // Paired with the publish of false in OnDestroyElement; both must carry the same uid for a
    // listener to match them.
    Message::Bank::Interactions::SwitchUi::Publish(true, CommodityUid());
    // Once the cards stand before the player, the video's card coming or going moves none of them (see OnVisible).
    EngineEvents() += Message::Advertising::BankElementVisibilityChange::Subscribe(this, [this] {
      if (!_cardsInSight) UpdateDependsFromAdElementVisibility();
    });
    ScrollToStart();
  }

  // The cards stand as the player sees them from here until the bank closes, so that a tap lands on the card it was
  // aimed at: a video that becomes ready meanwhile waits for the next opening, and the pack that a video's card
  // stands for stays out until then. Only the player's own "More offers" lays the row out anew.
  void OnVisible() override {
    BaseUiElement::OnVisible();
    _cardsInSight = true;
    if (_adBankElement) _adBankElement->HoldPlace();
  }

  // Reads the current count afresh rather than adding up changes, so it can be called at any time
  // and any number of times with the same result.
  void ShowHeld() const {
    const auto& commodity = Model()->CommodityConfig;
    if (_commodityCount && commodity)
      _commodityCount->SetText(
          LocalizationUtility::ToGroupedString(ConsumableUtility::GetConsumableCount(commodity->Uid())));
  }

  // While the video's offer shows, it takes the place of a pack: of the last in the full row, the first in the short.
  void UpdateDependsFromAdElementVisibility() const {
    // Both are empty until FillItems has built the first row, and they expire when their cards are
    // destroyed. The call then does nothing; FillItems calls here again once it has recorded the
    // new cards.
    const auto first = _bankItemsElementFirst.Lock(), last = _bankItemsElementLast.Lock();
    if (!first || !last) return;
    const bool adShows = _adBankElement && _adBankElement->Active();
    // With the video showing, the full row keeps its first pack and hides its last, while the
    // short row hides its first and keeps its last. Without the video both are shown again, so the
    // method can run after any change of mode or of the video's state.
    first->SetActive(!adShows || _showFull);
    last->SetActive(!adShows || !_showFull);
  }

  Task<> OnDestroyElement() override {
    // The cards' Buy callbacks complete this same source. Cancelling it here ends the wait of
    // whoever holds it when the player closes the bank without picking anything.
    if (Model()->BuyItemSource) Model()->BuyItemSource->Cancel();
    Message::Bank::Interactions::SwitchUi::Publish(false, CommodityUid());
    // SeenBundles is collected through MarkBundleSeen as the cards are shown, so bundles that
    // stayed behind the "More offers" button are not reported as seen here.
    Message::Bank::UpdateItemsNovelty::Publish(CommodityUid(), Model()->SeenBundles);
    Message::Bank::Closed::Publish();
    return {};
  }

  std::string CommodityUid() const { return Model()->CommodityConfig ? Model()->CommodityConfig->Uid() : ""; }

  // Called with false at creation and with true from the button. It starts the three fill tasks,
  // animates the cards present at that moment, places the button and then rebuilds the layout
  // around the result.
  void UpdateBankOffers(bool forceFull) {
    // The popup's model can ask for the expanded row by itself, which is how a bank can open in
    // full from the start.
    _showFull = forceFull || Model()->ShowItemsExpanded;
    const size_t bundles = Model()->BankConsumableBundles.size();
    // Two different questions: listWhole says whether to leave anything out, _showFull whether the
    // bank is in its expanded mode. With one bundle and no expansion, everything is listed but
    // _showFull stays false, so a video still replaces the first pack. With three bundles and no
    // expansion, both are false and the short row is built.
    const bool listWhole = bundles < 2 || _showFull;
    // With the whole list neither this nor FillItems has anything to wait for. In the short row
    // both await the sorting conditions, so their cards may come after the lines below have run.
    FillBundles(listWhole).Forget();
    FillItems(listWhole).Forget();
    UpdateBattlePassBankItemOffers().Forget();
    StartItemsAnimationPipeline();
    if (_getMoreOffersButton) {
      const auto button = _getMoreOffersButton->Owner();
      // The button shows exactly when the lists were cut, which is the opposite of listWhole. It
      // is moved behind its siblings so that it closes the row after the cards.
      button->SetActive(bundles >= 2 && !_showFull);
      button->SetAsLastSibling();
    }
    // Sizes are settled at once instead of at the next layout pass. The battle pass card can
    // arrive after this, so its task rebuilds the layout once more.
    if (_offerLayout) Layout::RebuildImmediate(_offerLayout);
    // Set only by the "More offers" button. Once the player has opened the full row, all the
    // bundles are reported, not just those collected in SeenBundles.
    if (_isNeedMarkSeen) Message::Bank::UpdateItemsNovelty::Publish(CommodityUid(), Model()->BankConsumableBundles);
  }

  // Chooses the bundles, wraps each in a card model and hands the models to the list. The model is
  // held in a local reference so that it stays valid across the wait.
  Task<> FillBundles(bool whole) {
    const auto model = Model();
    std::vector<Ref<IBankBundle>> shown = model->BankConsumableBundles;
    if (!whole) {
      // The battle pass takes one of the two leading places of the short row. With bundles of
      // weights 5, 9 and 7, those weighing 9 and 7 are shown when there is no battle pass item,
      // and only the 9 when there is one.
      const size_t count = model->BattlePassBankItems.empty() ? 2 : 1;
      shown = co_await MostImportant(shown);
      if (shown.size() > count) shown.resize(count);
      // The button carries the "new" mark only for what it hides: a new bundle already in the
      // short row does not count. Bundles are compared by reference, which works because the
      // chosen ones come from the same list.
      _moreModel->IsNew = std::ranges::any_of(model->BankConsumableBundles, [&](const auto& bundle) {
        return bundle->IsNew() && std::ranges::find(shown, bundle) == shown.end();
      });
      // The button received this model before the flag was worked out, so the change has to be
      // pushed to its ribbon.
      _moreModel->UpdateModel();
    }
    std::vector<Ref<BankBundleOfferModel>> models;
    for (const auto& bundle : shown) {
      bundle->SetBuyAudioClip(_buyAudioClip);
      const auto offer = New<BankBundleOfferModel>();
      offer->CommodityConfig = model->CommodityConfig;
      offer->CommodityModifier = model->CommodityModifier;
      offer->PriceCurrencyConfig = model->DefaultPriceCurrencyConfig;
      offer->BankBundle = bundle;
      // The callback holds the source itself and not the popup, so it does not depend on the
      // popup's lifetime. When the model brought no source, a tap on the price does nothing.
      offer->Buy = [source = model->BuyItemSource](const Ref<IBankBundle>& picked, const std::string& currency) {
        if (source) source->Complete(BankPick{picked, currency});
      };
      // The popup's model is held weakly, so a card does not keep it alive, and a mark that comes
      // after it is gone is dropped. A card reports each time it is shown, hence the search that
      // keeps a bundle from being listed twice.
      offer->MarkBundleSeen = [seen = Weak<OfferBankPopupModel>(model)](const Ref<IBankBundle>& bundle) {
        const auto popup = seen.Lock();
        if (popup && std::ranges::find(popup->SeenBundles, bundle) == popup->SeenBundles.end())
          popup->SeenBundles.push_back(bundle);
      };
      // May be null when no store service is there; the card then shows "-" in place of a money
      // price.
      offer->StoreManager = Session::Service::TryGet<IStoreService>();
      // ShowBestPriceMarker keeps its default of false here, so a starter pack shows the
      // best-value marker, and that marker in turn comes before the "new" one.
      offer->ShowBestValueMarker = bundle->IsStarterPack();
      models.push_back(offer);
    }
    // Back from order of weight to order of display. If the bundle of weight 9 has index 2 and
    // that of weight 7 has index 1, the lighter one stands first.
    SortByIndex(models, [](const BankBundleOfferModel& offer) { return offer.BankBundle; });
    // The popup may have been closed while the conditions were awaited, so its owner is checked
    // before the list is touched.
    if (Alive(Owner()) && _bankBundleOffers) _bankBundleOffers->SetData(_bankBundleOfferTemplate, models);
  }

  // The same course as FillBundles for plain packs. It also records the two end cards between
  // which the video's offer chooses.
  Task<> FillItems(bool whole) {
    const auto model = Model();
    std::vector<Ref<IBankItem>> shown = model->BankConsumableItems;
    if (!whole) {
      shown = co_await MostImportant(shown);
      // The short row holds at most three packs; with fewer that pass their conditions, it shows
      // what there is.
      if (shown.size() > 3) shown.resize(3);
    }
    std::vector<Ref<BankItemOfferModel>> models;
    for (const auto& item : shown) {
      item->SetBuyAudioClip(_buyAudioClip);
      const auto offer = New<BankItemOfferModel>();
      offer->CommodityConfig = model->CommodityConfig;
      offer->CommodityModifier = model->CommodityModifier;
      offer->PriceCurrencyConfig = model->DefaultPriceCurrencyConfig;
      offer->BankItem = item;
      offer->Buy = [source = model->BuyItemSource](const Ref<IBankItem>& picked, const std::string& currency) {
        if (source) source->Complete(BankPick{picked, currency});
      };
      offer->StoreManager = Session::Service::TryGet<IStoreService>();
      models.push_back(offer);
    }
    SortByIndex(models, [](const BankItemOfferModel& offer) { return offer.BankItem; });
    if (!Alive(Owner()) || !_bankItemOffers) co_return;
    _bankItemOffers->SetData(_bankItemOfferTemplate, models);
    // The video's element learns the mode first, because UpdateDependsFromAdElementVisibility
    // below reads whether that element is active.
    if (_adBankElement) _adBankElement->OnBankSwitchFullMode(_showFull);
    const auto elements = _bankItemOffers->Elements();
    // An empty list has no front or back to take, so there is no pack for the video to replace.
    if (elements.empty()) co_return;
    // Taken anew after each SetData, since the cards at the ends of the short row need not be
    // those at the ends of the full one.
    _bankItemsElementFirst = elements.front()->GetSceneObject();
    _bankItemsElementLast = elements.back()->GetSceneObject();
    UpdateDependsFromAdElementVisibility();
  }

  // The running season's premium track, in the look its season gives it, at the sale's price while one runs.
  Task<> UpdateBattlePassBankItemOffers() {
    // Keeps the popup object alive across the load below. Its scene object can still be destroyed
    // meanwhile, which is why the owner is checked after the wait as well.
    const Ref<OfferBankPopup> self(this);
    const auto& items = Model()->BattlePassBankItems;
    if (items.empty()) co_return;
    // Looked up once, so the cards built in this pass agree on the same sale.
    const auto sale = BattlePassOffer::FindSale();
    std::vector<Ref<BankBattlePassOfferItemModel>> models;
    for (const auto& item : items) {
      const auto& season = item ? item->GetBattlePass() : nullptr;
      // A season that is missing, already premium or closed has nothing to sell and gets no card.
      // If that leaves no models, the list is later given an empty set.
      if (!season || season->IsPremium() || season->IsClosed()) continue;
      auto model = New<BankBattlePassOfferItemModel>();
      model->BattlePass = season;
      model->Offer = sale;
      models.push_back(std::move(model));
    }
    // The card's look comes from the active location module. When the module, its config or its
    // overrider is missing, the battle pass part of the row is left as it is.
    const auto module = BattlePassLocation::ActiveModule();
    const auto config = module ? module->LocationEventConfig() : nullptr;
    const auto overrider = config ? config->SeasonViewOverrider() : nullptr;
    if (!overrider) co_return;
    Ref<SceneObject> view;
    try {
      // The load is tied to the popup's token. Cancellation is an ordinary close and ends quietly,
      // while other failures are logged; either way the bundles and packs stay usable.
      view = co_await Load<SceneObject>(overrider->BankItemOffer()).WithToken(Token());
    } catch (const CancelledError&) {
      co_return;
    } catch (const std::exception& error) {
      Log::Error(std::string("The bank could not load the battle pass item: ") + error.what());
      co_return;
    }
    // Checked before the list receives it as a template, so that a wrongly assembled view is
    // reported with the season's uid.
    if (!view || !view->GetComponent<BankBattlePassOfferItem>()) {
      Log::Error("The battle pass bank item of " + config->Uid() + " has no BankBattlePassOfferItem");
      co_return;
    }
    if (!Alive(self->Owner()) || !self->_bankBattlePassItemOffers) co_return;
    self->_bankBattlePassItemOffers->SetData(view, models);
    // UpdateBankOffers may have rebuilt the layout before this card existed, so the row is
    // measured again with it.
    if (self->_offerLayout) Layout::RebuildImmediate(self->_offerLayout);
  }

  // The widgets that exist now grow in one after another; those built later simply appear.
  void StartItemsAnimationPipeline() const {
    // One delay runs through the three lists and on to the button, in the order of the row. With
    // two bundles and three packs, the cards start at 0, 0.1, 0.2, 0.3 and 0.4 seconds and the
    // button at 0.5, so the button is at full size after a second.
    float delay = 0;
    for (const auto& list : {_bankBundleOffers, _bankBattlePassItemOffers, _bankItemOffers}) {
      if (!list) continue;
      for (const auto& element : list->Elements()) Appear(element->GetSceneObject(), delay);
    }
    if (_getMoreOffersButton) Appear(_getMoreOffersButton->Owner(), delay);
  }

  // Shrinks the object at once, so that it is not seen at full size while it waits its turn, then
  // grows it with a slight overshoot. A missing object returns early and uses up no delay.
  static void Appear(const Ref<SceneObject>& object, float& delay) {
    if (!object) return;
    object->SetLocalScale(Vector3{0, 0, 0});
    Tweens::Scale(object, 1, 0.5f)->SetEase(Easing::OutBack)->SetDelay(delay);
    delay += 0.1f;
  }

  void OnGetMoreButtonClicked() {
    // Kept in the model as well as passed below, so a later look at the model also finds the bank
    // expanded. The seen flag on the next line must be set before UpdateBankOffers, which reads it
    // at its end.
    Model()->ShowItemsExpanded = true;
    _isNeedMarkSeen = true;
    UpdateBankOffers(true);
    ScrollToStart();
  }

  // The row comes to rest at its start, where the bundles stand.
  void ScrollToStart() const {
    // The tween belongs to the scroll rect, and its callbacks hold that rect rather than the
    // popup. It runs from wherever the row stands to 0 in a tenth of a second, so a row already at
    // its start does not move.
    if (!_scrollRect) return;
    Tweens::To<float>(
        Ref<Object>(_scrollRect), [scroll = _scrollRect] { return scroll->NormalizedPosition().X; },
        [scroll = _scrollRect](float x) { scroll->SetNormalizedPosition(Axis::Horizontal, x); }, 0.f, 0.1f);
  }

  Ref<TextTarget> _title;
  Ref<Image> _commodityIcon;
  Ref<TextTarget> _commodityCount;
  Ref<SceneObject> _bankItemOfferTemplate;
  Ref<ListTarget> _bankItemOffers;
  Ref<SceneObject> _bankBundleOfferTemplate;
  Ref<ListTarget> _bankBundleOffers;
  Ref<ListTarget> _bankBattlePassItemOffers;
  Ref<MoreButtonItem> _getMoreOffersButton;
  Ref<Sprite> _buttonIconSprite;
  GraphicMaterial _buttonLabelTextMaterial;
  Ref<SceneObject> _offerLayout;
  Ref<ScrollRect> _scrollRect;
  AssetReference _buyAudioClip;
  Ref<AdBankDiamondElement> _adBankElement;
  int _adPlacementType = 0;  // Of the video that the bank offers; 0 for none.

  // From here down the fields are working state, filled while the popup runs and therefore left
  // out of STORED.
  Ref<MoreButtonItemModel> _moreModel;
  // Held weakly because the list owns the cards and may replace them; a lock that fails means
  // there is no such card now.
  Weak<SceneObject> _bankItemsElementFirst;
  Weak<SceneObject> _bankItemsElementLast;
  bool _isNeedMarkSeen = false;
  // Whether the row is in its expanded mode. UpdateBankOffers alone writes it; the video's
  // handling reads it to decide which pack gives way.
  bool _showFull = false;
  bool _cardsInSight = false;

  STORED(OfferBankPopup, BaseUiElement, _title, _commodityIcon, _commodityCount, _bankItemOfferTemplate,
         _bankItemOffers, _bankBundleOfferTemplate, _bankBundleOffers, _bankBattlePassItemOffers, _getMoreOffersButton,
         _buttonIconSprite, _buttonLabelTextMaterial, _offerLayout, _scrollRect, _buyAudioClip, _adBankElement,
         _adPlacementType);
};

// The bank of a consumable sold for diamonds, one widget a pack. Its opener pays and grants.
class BankPopup : public BaseUiElement<BankPopupModel> {
public:
  // What a pack brings, for its flight to the counter.
  class CurrencyAttachment final : public BaseAttachment, public virtual IItemConsumableAttachment {
  public:
    // Holds just a config and a count, with no tie to the offer or the popup, so it can outlive
    // both while the goods fly.
    CurrencyAttachment(Ref<Tidewell::ItemConsumableConfig> config, int count)
        : _config(std::move(config)), _count(count) {}
    Ref<Tidewell::ItemConsumableConfig> GetItemConsumableConfig() const override { return _config; }
    Ref<IConsumableConfig> GetConsumableConfig() const override { return _config; }
    int Count() const override { return _count; }

  private:
    Ref<Tidewell::ItemConsumableConfig> _config;
    int _count = 0;
  };

protected:
  // Needs a model with ConsumableTradingInfo, which is used without a check. The packs are created
  // and registered before the base class runs its own creation step.
  Task<> OnCreateElement() override {
    const auto& trading = *Model()->ConsumableTradingInfo;
    const auto& consumable = trading.ItemConsumableConfig();
    Ref<SceneObject> packTemplate;
    // Finds the pack template for this bank's consumable by uid. The loop does not stop at a
    // match, so if two entries name the same consumable the later one is used.
    for (const auto& info : _bankOfferItemInfos) {
      if (!info._consumableConfig) {
        Log::Error("Not found item info");
        continue;
      }
      if (consumable && info._consumableConfig->Uid() == consumable->Uid()) packTemplate = info._bankOfferItemTemplate;
    }
    // Without a template the bank opens with no packs, but the header and the SwitchUi message
    // below still follow, so the message on closing keeps its counterpart.
    if (!packTemplate) {
      Log::Error("BankOfferItemInfo is not found for " + (consumable ? consumable->Uid() : std::string()) + "!");
    } else {
      for (const auto& offer : trading.BankConsumableOffers()) {
        const auto pack = packTemplate->Instantiate(_itemsRoot);
        pack->SetName(packTemplate->Name());
        // The template must carry an IUiElement, as it receives the model directly. The pack is
        // registered with the popup after it has its model.
        const auto element = pack->GetComponent<IUiElement>();
        const auto model = New<BankOfferItemModel>();
        model->ConsumableOffer = offer;
        model->SpecialOffer = Model()->SpecialOffer;
        // The packs share one handler, which tells them apart by the offer that each passes back.
        model->BuyClick = Bind(this, &BankPopup::OnBuyClick);
        element->SetAndUpdateModel(model);
        RegisterElement(element, _itemsRoot);
      }
    }
    if (_headerLocalizationTarget) _headerLocalizationTarget->SetLocalizationKey(trading.HeaderLocalizationKey());
    Message::Bank::Interactions::SwitchUi::Publish(true, consumable ? consumable->Uid() : "");
    return BaseUiElement::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    const auto& consumable = Model()->ConsumableTradingInfo->ItemConsumableConfig();
    Message::Bank::Interactions::SwitchUi::Publish(false, consumable ? consumable->Uid() : "");
    return {};
  }

private:
  // One entry of the table that pairs a consumable with the template of its packs, so a single
  // popup class can serve several consumables.
  struct BankOfferItemInfo {
    Ref<ItemConsumableConfig> _consumableConfig;
    Ref<SceneObject> _bankOfferItemTemplate;

    STORED_RECORD(_consumableConfig, _bankOfferItemTemplate);
  };

  // Turns a tap on a pack into a request to the opener. The point is where the bought goods start
  // their flight. Nothing is paid or granted here.
  void OnBuyClick(const Ref<BankConsumableOffer>& offer, Vector3 from) {
    const auto& consumable = Model()->ConsumableTradingInfo->ItemConsumableConfig();
    // With a special offer the player gets the raised count: for a pack of 100 that rises to 150,
    // both the request and the flight carry 150.
    const ConsumableInfo info{.ItemConsumableConfig = consumable,
                              .Count = Model()->SpecialOffer ? offer->SpecialOfferCount() : offer->Count(),
                              .PotentiallyFree = offer->FreeSampleAvailable()};
    const auto attachment = New<CurrencyAttachment>(consumable, info.Count);
    Message::Bank::Interactions::BuyClick::Publish(consumable->Uid(), consumable->Uid(), offer->Count());
    // The click has been announced by now, so listeners hear of it even when the opener gave no
    // handler.
    if (!Model()->OnBuyClick) return;
    // The flight is handed over as a callback for the opener to run. It captures the attachment
    // and the point by value, so it needs nothing from the popup when it runs.
    Model()->OnBuyClick(info, offer->Price(), [attachment, from] {
      EffectUtility::CreateOverlayConsumableEffects(from, EffectUtility::Attachments{attachment});
    });
  }

  Ref<TextTarget> _headerLocalizationTarget;
  std::vector<BankOfferItemInfo> _bankOfferItemInfos;
  Ref<SceneObject> _itemsRoot;

  STORED(BankPopup, BaseUiElement, _headerLocalizationTarget, _bankOfferItemInfos, _itemsRoot);
};

// The energy bank, with the energy bar inside it.
class EnergyBankPopup final : public BankPopup {
  void OnShow() override {
    BankPopup::OnShow();
    // OnShow can run more than once, while the bar is to be built once: a bar already there ends
    // the method, and so does a missing template or container.
    if (_energyRestore || !_energyRestoreTemplate || !_energyRestoreContainer) return;
    const auto counter = _energyRestoreTemplate->Instantiate(_energyRestoreContainer);
    _energyRestore = counter->GetComponent<IUiElement>();
    if (!_energyRestore) return;
    // The bar takes nothing from this popup, so it gets the empty model. Registering it afterwards
    // makes it one of the popup's own elements.
    _energyRestore->SetAndUpdateModel(UiElementModel::Empty());
    RegisterElement(_energyRestore, _energyRestoreContainer);
  }

  Ref<SceneObject> _energyRestoreTemplate;
  Ref<SceneObject> _energyRestoreContainer;
  // Built while the popup runs, so it is not among the stored fields.
  Ref<IUiElement> _energyRestore;

  STORED(EnergyBankPopup, BankPopup, _energyRestoreTemplate, _energyRestoreContainer);
};

// What a plain pack brought. A tap picks it up and flies it to the counters; so does a close without one, since its
// buyer waits for that.
class BankBoughtItemPopup final : public BaseUiElement<BankBoughtItemPopupModel>, public IPointerPressHandler {
  // Fills the popup from the finished purchase: the pack's preview, a title naming the commodity,
  // and one cell for each attachment received.
  void OnShow() override {
    const auto& model = *Model();
    if (_previewIcon && model.BankItem) {
      const auto preview = New<BankPreviewIconModel>();
      preview->SkeletonData = model.BankItem->SkeletonData();
      preview->AnimationName = model.BankItem->AnimationName();
      _previewIcon->SetAndUpdateModel(preview);
    }
    if (_title) {
      _title->SetLocalizationKey(_titleLocalizationKeyConsumables);
      // The title's text has a slot that this tag fills with the commodity's own name key. A
      // commodity with the uid "gold" gives "consumable.gold.name".
      _title->AddContextTag(LocalizationTag("bank_slot", "consumable." + model.CommodityUid + ".name"));
    }
    std::vector<Ref<Bank::AttachmentViewElementModel>> cells;
    for (const auto& attachment : model.PurchaseAttachments) {
      const auto cell = New<Bank::AttachmentViewElementModel>();
      cell->ConsumableAttachment = AttachmentExtension::ToItemAttachment(*attachment);
      // A weak link back, since the popup reaches the cells through its list and a strong one
      // would make the two keep each other alive.
      cell->Parent = Weak<IUiElement>(Ref<IUiElement>(this));
      cells.push_back(cell);
    }
    if (_bankPurchaseItems) _bankPurchaseItems->SetData(_attachmentViewElementTemplate, cells);
  }

  void OnPointerClick(const PointerEvent&) override {
    // Only the tap that really picks the goods up closes the popup; further taps while it is
    // closing do nothing.
    if (PickUp()) Hide();
  }

  Task<> OnPreDestroyElement() override {
    // Catches a close without a tap. When the session itself is ending, nothing is flown and the
    // source is not completed.
    if (!Session::Token().IsCancelled()) PickUp();
    return {};
  }

  // Works once and returns whether this was that time. After a tap it returns true and the popup
  // hides; the call from OnPreDestroyElement then gets false, so the goods do not fly twice.
  bool PickUp() {
    if (std::exchange(_purchasePickedUp, true)) return false;
    std::vector<EffectUtility::ElementAttachment> flights;
    // Each flight starts from the cell that shows the goods, so the views have to be collected
    // while the list still holds them. Elements of another type are passed over.
    if (_bankPurchaseItems)
      for (const auto& element : _bankPurchaseItems->Elements())
        if (const auto view = As<Bank::AttachmentViewElement>(element))
          flights.push_back({view, view->Model()->ConsumableAttachment});
    EffectUtility::CreateOverlayConsumableEffects(flights);
    // Completed after the flights have been started, and also when there were none, so the buyer's
    // wait ends in either case.
    if (Model()->PickUpPurchaseSource) Model()->PickUpPurchaseSource->Complete();
    return true;
  }

  Ref<SceneObject> _attachmentViewElementTemplate;
  Ref<ListTarget> _bankPurchaseItems;
  Ref<BankPreviewIcon> _previewIcon;
  Ref<TextTarget> _title;
  std::string _titleLocalizationKeyConsumables;
  bool _purchasePickedUp = false;

  STORED(BankBoughtItemPopup, BaseUiElement, _attachmentViewElementTemplate, _bankPurchaseItems, _previewIcon, _title,
         _titleLocalizationKeyConsumables);
};

REGISTER_STORED(OfferBankPopup);
REGISTER_STORED(BankPopup);
REGISTER_STORED(EnergyBankPopup);
REGISTER_STORED(BankBoughtItemPopup);

}  // namespace Tidewell
