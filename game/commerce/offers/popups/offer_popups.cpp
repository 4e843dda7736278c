/*
 * Sells the slots of segmented offers through popups that share one purchase path. On creation a
 * popup ties its cells to the offer's slots; a click leads to PurchaseSlot, which marks the cell
 * busy, waits for the offer's answer, runs the popup's callback, publishes the messages and hides
 * the popup unless told to keep it. The popups differ in what a purchase leads to: closing, a
 * lower count of what is left, or a bonus. Cell clicks reach the popup through weak references.
 * Two more popups, for a bank offer and for another game, stand outside this path.
 */
#include <algorithm>

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/mobile/analytics_sdks.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/offers/offer_config.h"
#include "game/commerce/offers/offers_messages.h"
#include "game/commerce/offers/popups/base_segmented_offer_popup.h"
#include "game/commerce/offers/popups/offer_popup_models.h"
#include "game/commerce/offers/popups/simple_offer_popup_models.h"
#include "game/commerce/offers/segmented/segmented_offer_slot_item.h"
#include "game/commerce/offers/simple_offers.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/auto_factories/decorations/decoration_auto_factory_state.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/content/commands/load_commands.h"
#include "game/services/device/device_service.h"
#include "game/services/localization/localization_utility.h"
#include "game/services/native/open_link_command.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_presenters.h"

namespace Tidewell {

namespace {

// An offer with fewer slots than its popup has cells leaves the spare cells out, rather than showing them empty.
void HideCell(const Ref<SegmentedOfferSlotItem>& cell) {
  if (cell) cell->Owner()->SetActive(false);
}

}  // namespace

// The result arrives later in one of two callbacks, and both end the busy look, so a refusal or an
// exception leaves the cell ready for another try.
void SegmentedOfferPopupCore::PurchaseSlot(Ref<SegmentedOfferSlot> slot, bool dontHide,
                                           std::function<void()> onSuccess) {
  const auto offer = Segmented();
  if (!slot || !offer || slot->Completed || offer->IsPurchasing()) return;
  // Copied before the wait, so TriedPurchase and BoughtSlot describe the popup alike even if its
  // last chance begins in between.
  const OfferPopupDescription description = OfferModel()->Description();
  Message::Offers::TriedPurchase::Publish(Ref<IOffer>(offer), description, slot);
  // A strong reference, unlike the cells' weak ones: the popup object has to outlast the payment,
  // even when its scene object is gone.
  const Ref<SegmentedOfferPopupCore> self(this);
  ShowBusy(slot, true);
  Await(
      offer->TryPurchaseSlot(slot->Uid),
      [self, offer, slot, dontHide, onSuccess, description](bool bought) {
        self->ShowBusy(slot, false);
        if (!bought) return;
        // Runs before the messages, so a popup may already be rebuilding or hiding when they are
        // published.
        if (onSuccess) onSuccess();
        Message::Offers::BoughtSlot::Publish(Ref<IOffer>(offer), description, slot);
        self->OnPurchaseCompleted(slot->AllConsumables());
        if (!dontHide) self->Hide();
      },
      [self, slot](std::exception_ptr) {
        // A declined or impossible payment: the cell stays as it was, and the spend has said why.
        self->ShowBusy(slot, false);
      });
}

// Cells are found by slot among the popup's children, because this class holds no list of them;
// inactive ones are searched too. The Alive test covers a payment that is answered after the popup
// was destroyed.
void SegmentedOfferPopupCore::ShowBusy(const Ref<SegmentedOfferSlot>& slot, bool busy) const {
  if (!Alive(Owner())) return;
  for (const auto& cell : Owner()->GetComponentsInChildren<SegmentedOfferSlotItem>(Inactive::Include))
    if (cell->Slot() == slot) cell->SetBusy(busy);
}

// The caller has to check that the bonus is due; here just a missing offer is refused. The grant
// is started but not awaited, so the messages may precede its end. Completed is published without
// looking at the offer's state, unlike in OnPurchaseCompleted.
void SegmentedOfferPopupCore::TakeBonusSlot(Ref<SegmentedOffer> offer) {
  if (!offer) return;
  offer->TakeBonusConsumables().Forget();
  const OfferPopupDescription description = OfferModel()->Description();
  std::vector<Message::Offers::GotReward::Reward> rewards;
  for (const auto& [uid, count] : offer->BonusConsumables()) rewards.push_back({uid, count});
  Message::Offers::GotReward::Publish(Ref<IOffer>(offer), description, std::move(rewards));
  Message::Offers::Completed::Publish(Ref<IOffer>(offer), description);
}

// With three cells and two slots, cells 0 and 1 are bound and cell 2 is hidden. An offer without a
// config gives an empty discount key.
void SegmentedOfferPopupCore::BindSlots(const std::vector<Ref<SegmentedOfferSlotItem>>& cells) {
  const auto offer = Segmented();
  if (!offer) return;
  const std::string discountKey = offer->Config() ? offer->Config()->DiscountLocalizationKey() : std::string();
  // The cells are the popup's own: they hold it weakly, or a popup still open at the session's end keeps itself.
  const Weak<SegmentedOfferPopupCore> self(Ref<SegmentedOfferPopupCore>(this));
  SetElements(
      cells, offer->Slots(),
      [&](const Ref<SegmentedOfferSlotItem>& cell, const Ref<SegmentedOfferSlot>& slot) {
        if (cell)
          cell->Set(
              slot,
              [self, slot] {
                // The handler outlives this method, so it owns copies of the weak reference and
                // the slot. Once the popup is gone, Lock gives null and the click does nothing.
                if (const auto popup = self.Lock()) popup->PurchaseSlot(slot);
              },
              discountKey);
      },
      HideCell);
}

void SegmentedOfferPopupCore::ClearCells(const std::vector<Ref<SegmentedOfferSlotItem>>& cells) {
  for (const auto& cell : cells)
    if (cell) cell->Clear();
}

// Adds nothing of its own: closing, countdown and last chance come from OfferPopupCore, and no
// purchase is started here.
class BankItemsOfferPopup final : public BaseOfferPopup<BankOffer, BankItemsOfferPopupModel> {
  STORED(BankItemsOfferPopup, BaseOfferPopup);
};

// A popup whose cells show the offer's slots side by side; a purchase closes it.
template <class TModel>
class SlotsOfferPopup : public BaseSegmentedOfferPopup<TModel> {
protected:
  Task<> OnCreateElement() override {
    this->BindSlots(_slotItems);
    return SegmentedOfferPopupCore::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    SegmentedOfferPopupCore::ClearCells(_slotItems);
    return SegmentedOfferPopupCore::OnDestroyElement();
  }

  std::vector<Ref<SegmentedOfferSlotItem>> _slotItems;

  STORED_INLINE(OfferPopupCore, _slotItems);
};

// The plain skins of the offers server: their templates choose the look, and the cells sell the slots.
class UsualOfferPopup final : public SlotsOfferPopup<UsualOfferPopupModel> {
  STORED(UsualOfferPopup, SlotsOfferPopup);
};

// This popup and the next two differ from UsualOfferPopup in nothing but the model type.
class SlotsDefaultOfferPopup final : public SlotsOfferPopup<SlotsDefaultOfferPopupModel> {
  STORED(SlotsDefaultOfferPopup, SlotsOfferPopup);
};

class SprinklerOfferPopup final : public SlotsOfferPopup<SprinklerOfferPopupModel> {
  STORED(SprinklerOfferPopup, SlotsOfferPopup);
};

class BaseCascadOfferPopup final : public SlotsOfferPopup<BaseCascadOfferPopupModel> {
  STORED(BaseCascadOfferPopup, SlotsOfferPopup);
};

// Works as SlotsOfferPopup does, but keeps its cells in a field of another name, so binding and
// clearing are written out for that list.
class AirDancerOfferPopup final : public BaseSegmentedOfferPopup<AirDancerOfferPopupModel> {
  Task<> OnCreateElement() override {
    BindSlots(_stableSlotItems);
    return SegmentedOfferPopupCore::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    ClearCells(_stableSlotItems);
    return SegmentedOfferPopupCore::OnDestroyElement();
  }

  std::vector<Ref<SegmentedOfferSlotItem>> _stableSlotItems;

  STORED(AirDancerOfferPopup, BaseSegmentedOfferPopup, _stableSlotItems);
};

// Always the last chance: it opens with its own countdown, and asks before it is left.
class OneTimeOfferPopup final : public SlotsOfferPopup<OneTimeOfferPopupModel> {
  Task<> OnCreateElement() override {
    // Set before the shared creation, which reads the flag to swap the elements and start the
    // countdown; set later, it would need another UpdateLastChanceState. On destruction the same
    // flag brings up the warning unless the offer is completed.
    if (Model()) Model()->SetLastChance(true);
    return SlotsOfferPopup::OnCreateElement();
  }

  STORED(OneTimeOfferPopup, SlotsOfferPopup);
};

class EnergyOfferPopup final : public SlotsOfferPopup<EnergyOfferPopupModel> {
  Task<> OnCreateElement() override {
    // A mismatch is logged and the popup still opens. With 4 cells and 3 slots the log names the
    // offer and the fourth cell is hidden.
    if (const auto offer = Segmented(); offer && offer->Slots().size() != _slotItems.size())
      Log::Error("EnergyOfferPopup: slots count mismatch: " + offer->Uid());
    return SlotsOfferPopup::OnCreateElement();
  }

  STORED(EnergyOfferPopup, SlotsOfferPopup);
};

// A cell that also counts the purchases left of its slot.
class RepurchaseOfferSlotItem final : public SegmentedOfferSlotItem {
public:
  // A limit of 5 with 2 bought gives "3/5". It is apart from Set so that the text can be renewed
  // after a purchase without binding the click again.
  void UpdateText(const Ref<SegmentedOfferSlot>& slot) {
    if (_limitBuySlotText)
      _limitBuySlotText->SetText(Format("{}/{}", slot->BuyLimit() - slot->BuyCount, slot->BuyLimit()));
  }

private:
  Ref<TextTarget> _limitBuySlotText;

  STORED(RepurchaseOfferSlotItem, SegmentedOfferSlotItem, _limitBuySlotText);
};

// Stays open while the same slots are bought again and again, and closes once all are sold out.
class RepurchaseCascadOfferPopup final : public BaseSegmentedOfferPopup<RepurchaseCascadOfferPopupModel> {
  // BindSlots does not serve here, because its clicks close the popup. This binding passes true to
  // keep it open, and a callback that renews the counters.
  Task<> OnCreateElement() override {
    if (const auto offer = Segmented()) {
      const std::string discountKey = offer->Config() ? offer->Config()->DiscountLocalizationKey() : std::string();
      const Weak<RepurchaseCascadOfferPopup> self(Ref<RepurchaseCascadOfferPopup>(this));
      SetElements(_slotItems, offer->Slots(),
                  [&](const Ref<RepurchaseOfferSlotItem>& cell, const Ref<SegmentedOfferSlot>& slot) {
                    if (cell)
                      cell->Set(
                          slot,
                          [self, slot] {
                            if (const auto popup = self.Lock())
                              popup->PurchaseSlot(slot, true, [self] {
                                if (const auto again = self.Lock()) again->UpdateSlot();
                              });
                          },
                          discountKey);
                  });
      // Fills the counters for the first time, and hides the popup if the offer is sold out
      // already.
      UpdateSlot();
    }
    return SegmentedOfferPopupCore::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    // Written as a loop because ClearCells takes a vector of the base cell type, and a vector of
    // derived references does not convert to it.
    for (const auto& cell : _slotItems)
      if (cell) cell->Clear();
    return SegmentedOfferPopupCore::OnDestroyElement();
  }

  void UpdateSlot() {
    const auto offer = Segmented();
    if (!offer) return;
    SetElements(_slotItems, offer->Slots(),
                [](const Ref<RepurchaseOfferSlotItem>& cell, const Ref<SegmentedOfferSlot>& slot) {
                  if (cell) cell->UpdateText(slot);
                });
    // Needs the Completed flags to be current, so it runs after a purchase has succeeded. With
    // flags true, true, false the popup stays. An offer with no slots counts as sold out, since
    // all_of is true for an empty list.
    if (std::ranges::all_of(offer->Slots(), [](const auto& slot) { return slot->Completed; })) Hide();
  }

  std::vector<Ref<RepurchaseOfferSlotItem>> _slotItems;

  STORED(RepurchaseCascadOfferPopup, BaseSegmentedOfferPopup, _slotItems);
};

// A decoration on sale: its picture, the energy it makes, and how often.
class DecorCascadOfferPopup final : public SlotsOfferPopup<DecorCascadOfferPopupModel> {
  // The decoration is loaded before the slots are bound, and the popup may be destroyed during
  // that wait; going on would bind cells that are gone.
  Task<> OnCreateElement() override {
    co_await InitializeDecorSlot();
    if (!Alive(Owner())) co_return;
    co_await SlotsOfferPopup::OnCreateElement();
  }

  // A first slot without a decoration, or one with no look listed here, keeps the template's header.
  Task<> InitializeDecorSlot() {
    const auto offer = Segmented();
    if (!offer || offer->Slots().empty()) co_return;
    const auto consumables = co_await ConsumableUtility::ConvertConsumables(offer->Slots().front()->AllConsumables());
    // Holds the result of the latest cast, so it is null after a loop without a match.
    Ref<TemporaryConsumableConfig> decoration;
    for (const auto& consumable : consumables)
      if ((decoration = As<TemporaryConsumableConfig>(consumable.Config))) break;
    if (!decoration) co_return;
    // The first temporary consumable is the one compared, by uid with the listed ids; later ones
    // in the slot are not tried.
    const auto info =
        std::ranges::find_if(_decorInfo, [&](const OfferDecorInfo& each) { return each.Id() == decoration->Uid(); });
    if (info == _decorInfo.end()) co_return;
    if (_decorImage) _decorImage->SetSprite(info->Icon());
    co_await SetText(*info);
  }

  // Takes the look by value, since a reference could dangle during the loads. The chain goes from
  // the item config to its first state, then to the contract. A break anywhere returns before a
  // text is touched, so the header never changes without the numbers.
  Task<> SetText(OfferDecorInfo info) {
    const auto found = co_await TryLoadLocationItemConfigCommand<LocationItemConfig>(info.Id()).Execute();
    const auto item = found.IsValid ? found.Config : nullptr;
    if (!item || item->StateConfigs().empty()) co_return;
    const auto state = As<DecorationAutoFactoryStateConfig>(item->StateConfigs().front());
    if (!state || !state->ContractConfigReference().IsSet()) co_return;
    const auto contract =
        co_await LoadAssetCommand<ContractConfig>(state->ContractConfigReference(), ErrorHandlingLevel::Low).Execute();
    if (!contract || !Alive(Owner())) co_return;
    // Sums the consumable attachments and skips other kinds. Attachments of 10 and 5 make 15 for
    // one contract; with a maximum of 4 completed contracts the total text says 60.
    int energy = 0;
    if (contract->GetAttachmentContainer())
      for (const auto& attachment : contract->GetAttachmentContainer()->GetAttachments())
        if (const auto reward = As<IConsumableAttachment>(attachment)) energy += reward->Count();
    if (_headerText) _headerText->SetLocalizationKey(info.KeyTextDecor());
    if (_decorTotalEnergyText)
      _decorTotalEnergyText->SetText(LocalizationUtility::ToGroupedString(energy * state->MaxCompletedCountContract()));
    if (_decorTimeDescText) {
      // A floating-point duration keeps parts of an hour: 90 minutes give 1.5, where whole hours
      // would give 1.
      const double hours = std::chrono::duration<double, std::ratio<3600>>(contract->Duration()).count();
      _decorTimeDescText->SetText(LocalizationUtility::Localize(
          "cascad_offer_decor.text2",
          {{"n", LocalizationUtility::ToGroupedString(energy)}, {"m", Format("{}", hours)}}));
    }
  }

  std::vector<OfferDecorInfo> _decorInfo;
  Ref<TextTarget> _headerText;
  Ref<TextTarget> _decorTimeDescText;
  Ref<TextTarget> _decorTotalEnergyText;
  Ref<Image> _decorImage;

  STORED(DecorCascadOfferPopup, SlotsOfferPopup, _decorInfo, _headerText, _decorTimeDescText, _decorTotalEnergyText,
         _decorImage);
};

// The starter pack's look: every slot is bought with the popup open, and then the bonus is shown, which closing the
// popup in any way grants.
class SlotsCustomOfferPopup final : public BaseSegmentedOfferPopup<SlotsCustomOfferPopupModel> {
public:
  // The pending list doubles as a sign that the content is loaded: Clear empties it and
  // UpdatePopup fills it after its wait, so the answer is no during a reload.
  bool BonusAvailable() const {
    const auto offer = Segmented();
    return offer && !_pendingBonusConsumables.empty() &&
           std::ranges::all_of(offer->Slots(), [](const auto& slot) { return slot->Completed; });
  }

private:
  Task<> OnCreateElement() override {
    co_await UpdatePopup();
    if (!Alive(Owner())) co_return;
    co_await SegmentedOfferPopupCore::OnCreateElement();
    _disposable = Message::Offers::RewardBoxClosed::Subscribe(this, &SlotsCustomOfferPopup::OnMessage);
    if (Model()) _onHide = Model()->OnHide.Subscribe(this, &SlotsCustomOfferPopup::OnHidePopup);
  }

  Task<> OnDestroyElement() override {
    // Must come before Clear, which empties the list that BonusAvailable tests; in the other order
    // the bonus would not be granted.
    if (BonusAvailable()) TakeBonusSlot(Segmented());
    _onHide = {};
    Clear();
    _disposable = {};
    return SegmentedOfferPopupCore::OnDestroyElement();
  }

  // Rebuilds the content from the offer, on creation and after a purchase. One of three outcomes
  // follows: slots left to buy, a bonus to take, or neither, which hides the popup.
  Task<> UpdatePopup() {
    Clear();
    const auto offer = Segmented();
    if (!offer) co_return;
    _pendingBonusConsumables = co_await ConsumableUtility::ConvertConsumables(offer->BonusConsumables());
    if (!Alive(Owner())) co_return;
    const bool allDone = std::ranges::all_of(offer->Slots(), [](const auto& slot) { return slot->Completed; });
    if (allDone && _pendingBonusConsumables.empty()) {
      Hide();
      co_return;
    }
    for (const auto& object : _nonBonusObject)
      if (object) object->SetActive(!allDone);
    for (const auto& object : _bonusObjects)
      if (object) object->SetActive(allDone);
    if (allDone) {
      if (_bonusSlot) {
        // The cell knows how its reward is to be presented, so the offer is told here, before
        // closing grants the bonus.
        offer->SetBonusRewardPopupSkinType(_bonusSlot->RewardPopupSkinType());
        offer->SetBonusRewardPopupReference(_bonusSlot->RewardPopupReference());
        const Weak<SlotsCustomOfferPopup> self(Ref<SlotsCustomOfferPopup>(this));
        // The click merely hides; the grant itself happens in OnDestroyElement.
        _bonusSlot->Set(_pendingBonusConsumables, [self] {
          if (const auto popup = self.Lock()) popup->Hide();
        });
      }
    } else {
      InitializeSlots(offer, _pendingBonusConsumables);
    }
  }

  void InitializeSlots(const Ref<SegmentedOffer>& offer, const std::vector<ConsumableAmount>& bonus) {
    const std::string discountKey = offer->Config() ? offer->Config()->DiscountLocalizationKey() : std::string();
    const Weak<SlotsCustomOfferPopup> self(Ref<SlotsCustomOfferPopup>(this));
    SetElements(
        _stableSlots, offer->Slots(),
        [&](const Ref<SegmentedOfferSlotItem>& cell, const Ref<SegmentedOfferSlot>& slot) {
          if (cell)
            cell->Set(
                slot,
                [self, slot] {
                  if (const auto popup = self.Lock())
                    popup->PurchaseSlot(slot, true, [self] {
                      if (const auto again = self.Lock()) again->UpdatePopup().Forget();
                    });
                },
                discountKey);
        },
        HideCell);
    // While slots are still for sale, the bonus can be looked at but not taken. UpdatePopup has
    // called Clear by now, so the earlier presenter is disposed before this one is made.
    if (_bonusRewardClickable && !bonus.empty()) {
      const auto tooltip = New<RewardTooltipModel>();
      tooltip->Consumables = bonus;
      tooltip->TargetTransform = _bonusRewardClickable->GetComponent<RectTransform>();
      tooltip->ObserverComponents =
          _bonusRewardClickable->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
      _bonusRewardTooltipPresenter = New<LayoutTooltipPresenter>(tooltip, AssetReference(), _bonusTooltipLifetime);
    }
  }

  void OnMessage() {
    // Ignored while slots remain. After the last one, closing the reward box also closes the
    // popup, and that grants the bonus.
    if (BonusAvailable()) Hide();
  }

  void OnHidePopup() {
    for (const auto& animation : _animations)
      if (animation) animation->SetEnabled(false);
  }

  void Clear() {
    // The member is emptied before Dispose, so a second Clear finds nothing left to dispose.
    if (const auto presenter = std::exchange(_bonusRewardTooltipPresenter, nullptr)) presenter->Dispose();
    ClearCells(_stableSlots);
    _pendingBonusConsumables.clear();
    if (_bonusSlot) _bonusSlot->Clear();
  }

  std::vector<Ref<SegmentedOfferSlotItem>> _stableSlots;
  Ref<SceneObject> _bonusRewardClickable;
  Ref<SegmentedOfferSlotItem> _bonusSlot;
  std::vector<Ref<SceneObject>> _bonusObjects;
  std::vector<Ref<SceneObject>> _nonBonusObject;
  float _bonusTooltipLifetime = 3;
  std::vector<Ref<Component>> _animations;

  Ref<LayoutTooltipPresenter> _bonusRewardTooltipPresenter;
  std::vector<ConsumableAmount> _pendingBonusConsumables;
  Subscription _disposable;
  Subscription _onHide;

  STORED(SlotsCustomOfferPopup, BaseSegmentedOfferPopup, _stableSlots, _bonusRewardClickable, _bonusSlot, _bonusObjects,
         _nonBonusObject, _bonusTooltipLifetime, _animations);
};

// An invitation to another game.
class CrossPromoOfferPopup final : public BaseOfferPopup<CrossPromoOffer, CrossPromoOfferPopupModel> {
  Task<> OnCreateElement() override {
    if (_goButton) EngineEvents() += _goButton->OnClick.Subscribe(this, &CrossPromoOfferPopup::OnGoButtonClick);
    if (const auto offer = CurrentOffer())
      Message::Offers::CrossPromo::Shown::Publish(offer, EnumName(Model()->ShowReason()));
    return OfferPopupCore::OnCreateElement();
  }

  // The link carries the device's advertising id, which the attribution SDK answers later; the offer is accepted at
  // once, whether the answer comes or not.
  void OnGoButtonClick() {
    const auto offer = CurrentOffer();
    if (!offer) return;
    // Each id stands escaped in its place, so that a ":" or "&" in it neither ends it nor starts another part.
    const std::string link =
        ReplaceAll(LinkForPlatform(), "{0}", EscapeUrlComponent(offer->Config() ? offer->Config()->Uid() : ""));
    const CancellationToken session = Session::Token();
    // The callback holds copies of the link and the session token but not the popup, which may be
    // gone when a late answer comes. An answer after the session has ended opens nothing.
    AttributionSdk::RequestAdvertisingId([link, session](const std::string& advertisingId) {
      if (!session.IsCancelled())
        OpenLinkCommand{.Url = ReplaceAll(link, "{1}", EscapeUrlComponent(advertisingId))}.Execute().Forget();
    });
    Message::Offers::CrossPromo::Accepted::Publish(offer, EnumName(Model()->ShowReason()));
    // Comes before Hide, because OnDestroyElement warns about an unused last chance unless the
    // offer's state is Completed.
    offer->Complete();
    Hide();
  }

  // A reference can be returned because the three choices are members. Without a device service
  // the id is empty, which matches neither "io" nor "an" and gives _defaultLink.
  const std::string& LinkForPlatform() const {
    const auto device = Session::Service::TryGet<IDeviceService>();
    const std::string platform = device ? device->PlatformId() : std::string();
    return platform == "io" ? _iosLink : platform == "an" ? _anLink : _defaultLink;
  }

  Ref<Button> _goButton;
  // The links are templates: "{0}" takes the offer's uid at the click, and "{1}" the advertising
  // id once it is known.
  std::string _iosLink;
  std::string _anLink;
  std::string _defaultLink;

  STORED(CrossPromoOfferPopup, BaseOfferPopup, _goButton, _iosLink, _anLink, _defaultLink);
};

REGISTER_STORED(UsualOfferPopup);
REGISTER_STORED(SlotsDefaultOfferPopup);
REGISTER_STORED(BankItemsOfferPopup);
REGISTER_STORED(SprinklerOfferPopup);
REGISTER_STORED(BaseCascadOfferPopup);
REGISTER_STORED(AirDancerOfferPopup);
REGISTER_STORED(OneTimeOfferPopup);
REGISTER_STORED(EnergyOfferPopup);
REGISTER_STORED(RepurchaseOfferSlotItem);
REGISTER_STORED(RepurchaseCascadOfferPopup);
REGISTER_STORED(DecorCascadOfferPopup);
REGISTER_STORED(SlotsCustomOfferPopup);
REGISTER_STORED(CrossPromoOfferPopup);

}  // namespace Tidewell
