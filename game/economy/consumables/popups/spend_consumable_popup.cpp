/*
 * Builds the popup from its model each time it is shown. OnShow first reduces the required goods
 * to three flags, and these choose the body text, the state of the button and whether a diamond
 * price appears. The goods become rows of ConsumableInfoPopupItem, whose lens taps come back to
 * OnLens, and the rewards fill a second list if the template has one. A confirmed press of the
 * button reaches the model's ButtonClick through RunAction, which leaves the popup open; a lens
 * tap hides it.
 */
#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/core/animation/tween_utility.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/consumables/popups/consumable_info_popup_item.h"
#include "game/economy/consumables/popups/spend_consumable_popup_model.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_view_element.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/targets/button_target.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

// Lists what an action costs, as things stand when it opens. When its button would buy what is lacking, the first tap
// only arms it, beside the price, and the second pays, as every other diamond shortcut does.
class SpendConsumablePopup final : public BaseUiElement<SpendConsumablePopupModel> {
  static constexpr char DEFAULT_DESCRIPTION_KEY[] = "popup.not_enough_resources_exp_default.text";
  static constexpr char DIAMONDS_AVAILABLE_DESCRIPTION_KEY[] = "popup.not_enough_resources.text";
  static constexpr char EMPTY_DESCRIPTION_KEY[] = "air_chest_1.title";

  // The flags are not opposites. With one buyable and one unbuyable good lacking, IsEnough and
  // OffersDiamonds are both false and LacksUnbuyable is true.
  struct Availability {
    bool IsEnough;
    bool OffersDiamonds;
    bool LacksUnbuyable;
  };

  void OnShow() override {
    const bool lacksUnbuyable = ConsumableUtility::HasNotBuyableConsumables(Model()->Consumables);
    const bool lacksBuyable = ConsumableUtility::HasBuyableConsumables(Model()->Consumables);
    // Diamonds are offered only if they would settle the whole shortage, so a single unbuyable
    // good rules them out.
    const Availability availability{!lacksUnbuyable && !lacksBuyable,
                                    lacksBuyable && !lacksUnbuyable && !Model()->DisableBuyMissings, lacksUnbuyable};

    ShowItems();
    ShowRewards();
    _headerText->SetLocalizationKey(Model()->HeaderLocalizationKey);
    _bodyText->SetLocalizationKey(BodyKey(availability));
    SetUpButton(availability);
    _diamondImage->SetActive(availability.OffersDiamonds);
    if (availability.OffersDiamonds)
      _diamondPrice->SetText(LocalizationUtility::ToGroupedString(Model()->GetDiamondPrice()));
    if (_debugButton) SetUpDebugButton();
  }

  void ShowItems() {
    std::vector<Ref<ConsumableInfoPopupItemModel>> items;
    for (const ConsumableInfo& entry : Model()->Consumables) {
      const auto& item = items.emplace_back(New<ConsumableInfoPopupItemModel>());
      item->Item = entry;
      item->ShowCurrentAmount = Model()->ShowCurrentAmount;
      // A row looks for a source to name only if LensClicked is set, so this binding is needed
      // even when the model's own LensClick is empty.
      item->LensClicked = Bind(this, &SpendConsumablePopup::OnLens);
      item->LensFrom = Model()->LensFrom;
    }
    _requiredItemsTarget->SetData(_itemPrefab, items);
  }

  void ShowRewards() {
    // Either part may be missing from the template, and the rewards are then left out.
    if (!_rewardsTarget || !_rewardItem) return;
    std::vector<Ref<AttachmentViewElementModel>> cells;
    for (const auto& reward : Model()->Rewards) {
      const auto& cell = cells.emplace_back(New<AttachmentViewElementModel>());
      cell->ItemAttachment = reward;
      // A weak reference, so that a cell does not keep the popup alive.
      cell->Parent = Weak<IUiElement>(Ref<IUiElement>(this));
    }
    // The root is hidden when there are no rewards, but the list is still set below, so that it
    // holds this showing's cells and not those of an earlier one.
    if (_rewardsRoot) _rewardsRoot->SetActive(!cells.empty());
    _rewardsTarget->SetData(_rewardItem, cells);
  }

  std::string BodyKey(Availability availability) const {
    // This flag wins over a body key that the model also sets.
    if (Model()->IsEmptyBody) return EMPTY_DESCRIPTION_KEY;
    if (!Model()->BodyLocalizationKey.empty()) return Model()->BodyLocalizationKey;
    return availability.OffersDiamonds ? DIAMONDS_AVAILABLE_DESCRIPTION_KEY : DEFAULT_DESCRIPTION_KEY;
  }

  void SetUpButton(Availability availability) {
    using enum SpendConsumablePopupModel::ButtonBehaviour;
    bool shows = true;
    // The default rule, which several cases below keep, override or reuse.
    bool reacts = availability.OffersDiamonds || availability.IsEnough;
    switch (Model()->Behaviour) {
      case AlwaysShowDefaultInteract:
        break;
      case AlwaysShowAndInteract:
        reacts = true;
        break;
      case OnlyWithDiamonds:
        // With all goods at hand nothing is to be bought, so the button is hidden here, while the
        // next case would show it.
        reacts = shows = availability.OffersDiamonds;
        break;
      case OnlyWhenAvailableOrWithDiamonds:
        shows = reacts;
        break;
      case ShowWithoutNotByuables:
        // This does not ask whether diamonds are offered: with only buyable goods lacking and
        // DisableBuyMissings set, the button still reacts.
        reacts = !availability.LacksUnbuyable;
        break;
      default:  // A number that content may hold and that names no behaviour: no button.
        reacts = shows = false;
    }

    _button->SetActive(shows);
    _button->SetInteractable(reacts);
    _button->SetLocalizationKey(shows ? Model()->ButtonLocalizationKey : "");
    _confirmButton->Reload();
    // With nothing to buy this gives true and one tap is enough. The flag is captured by value, so
    // it stays that of this showing.
    _confirmButton->IsAutoConfirmed = [buys = availability.OffersDiamonds] { return !buys; };
    _confirmButton->OnPressed = Bind(this, [this] {
      TweenUtility::DoButtonClickPunch(_button->Owner());
      RunAction();
    });
    // Both callbacks belong to this showing and are taken off at its end. The lambda holds the
    // button itself, not the popup.
    EngineEvents() += Subscription::OnEnd([button = _confirmButton] {
      button->ClearOnPressed();
      button->IsAutoConfirmed = nullptr;
    });
  }

  void SetUpDebugButton() {
    _debugButton->Owner()->SetActive(CheatUtility::IsCheatEnabled());
    // Without cheats the button is hidden and has no handler either.
    if (CheatUtility::IsCheatEnabled())
      EngineEvents() += _debugButton->OnClick.Subscribe(this, &SpendConsumablePopup::GiveAllAndRunAction);
  }

  Task<> GiveAllAndRunAction() {
    // The whole list is passed on, not just the lacking part, and the action waits until the goods
    // are added.
    co_await AddConsumablesCommand{.Consumables = ToAmounts(Model()->Consumables), .SourceActionName = "cheat"}
        .Execute();
    RunAction();
  }

  void RunAction() const {
    // The copy keeps the callable alive even if the call replaces the model's ButtonClick.
    if (const Action action = Model()->ButtonClick) action();
  }

  void OnLens(const Ref<ItemConsumableConfig>& config) {
    // The model's callback runs before the popup hides, and the popup hides even without one.
    if (Model()->LensClick) Model()->LensClick(config);
    Hide();
  }

  Ref<ConsumableInfoPopupItem> _itemPrefab;
  Ref<ButtonTarget> _button;
  Ref<ConfirmButton> _confirmButton;  // The same button's two taps.
  Ref<TextTarget> _headerText;
  Ref<TextTarget> _bodyText;
  Ref<TextTarget> _diamondPrice;
  Ref<SceneObject> _diamondImage;
  Ref<ListTarget> _requiredItemsTarget;
  Ref<Button> _debugButton;
  // Optional: where the template shows what the spend brings.
  Ref<SceneObject> _rewardItem;
  Ref<ListTarget> _rewardsTarget;
  Ref<SceneObject> _rewardsRoot;

  STORED(SpendConsumablePopup, BaseUiElement, _itemPrefab, _button, _confirmButton, _headerText, _bodyText,
         _diamondPrice, _diamondImage, _requiredItemsTarget, _debugButton, _rewardItem, _rewardsTarget, _rewardsRoot);
};

REGISTER_STORED(SpendConsumablePopup);

}  // namespace Tidewell
