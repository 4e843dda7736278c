/*
 * Shows the upgrade steps of a house as cards, along with the price of the next step and the
 * progress so far. The popup passes its own model to each card, so both ask the same callbacks for
 * the level. Cards and prices are built when the popup is shown, while a change of consumables
 * refreshes only the progress text and bar. A tap on the upgrade button is passed on to the
 * model's action.
 */
#include "game/eco_park/animals/animals_house_popup.h"

#include <algorithm>

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/popups/consumable_info_popup_item.h"
#include "game/ui/popups/alerts/progress_text_with_alert.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"

namespace Tidewell {

REGISTER_STORED(AnimalsHouseUpgradeItem);
REGISTER_STORED(AnimalsHousePopup);

void AnimalsHouseUpgradeItem::OnShow() { UpdateUi(); }

// Sets the card by comparing its step with the house's level. At level 2, steps 1 and 2 are done,
// step 3 is next and step 4 is later.
void AnimalsHouseUpgradeItem::UpdateUi() {
  const auto& model = *Model();
  const int level = model.UpgradeInfo.UpgradeLevel();
  const auto& house = model.AnimalsHouseModel;
  // A house without the callback counts as level 0, which makes step 1 the next one.
  const int current = house && house->CurrentUpgradeLevel ? house->CurrentUpgradeLevel() : 0;
  if (_headerText && house && house->AnimalsFamilyConfig)
    _headerText->SetLocalizationKey(house->AnimalsFamilyConfig->HeaderLocalizationKey());

  const bool isNext = current + 1 == level;
  if (_statusIconImage) {
    // The next step has no status icon and is told apart by its background. The others show the
    // locked sprite above the current level and the unlocked one up to it.
    _statusIconImage->Owner()->SetActive(!isNext);
    if (!isNext) _statusIconImage->SetOverrideSprite(current < level ? _lockedSprite : _unlockedSprite);
  }
  if (_backgroundImage)
    _backgroundImage->SetOverrideSprite(isNext ? _backgroundCurrentSprite : _backgroundDefaultSprite);
  if (_houseImage) {
    _houseImage->SetOverrideSprite(model.UpgradeInfo.HouseSprite());
    // The next step is grey as well, since it is not yet bought: at level 2 the house of step 3 is
    // grey.
    _houseImage->SetGrey(current < level);
  }

  // Sorted in a copy, as the model is only read here. The order by type decides which animal gets
  // which slot, whatever order the config lists them in.
  std::vector<Ref<IAnimalConfig>> animals = model.Animals;
  Sort(animals, [](const Ref<IAnimalConfig>& animal) { return animal->GetAnimalType(); });
  // The step's level is also the number of avatars, as far as there are slots and animals: step 2
  // of a family of three shows slots 0 and 1 and hides the rest.
  for (size_t slot = 0; slot < _familyAvatarsImages.size(); ++slot) {
    const auto& image = _familyAvatarsImages[slot];
    if (!image) continue;
    // Slots past the family's animals stay hidden.
    const bool shown = static_cast<int>(slot) < level && slot < animals.size();
    image->Owner()->SetActive(shown);
    if (shown) image->SetOverrideSprite(animals[slot]->Avatar());
  }
}

int AnimalsHousePopup::GetMaxUpgradeLevel() const { return Model()->MaxUpgradeLevel ? Model()->MaxUpgradeLevel() : 0; }

int AnimalsHousePopup::GetCurrentUpgradeLevel() const {
  return Model()->CurrentUpgradeLevel ? Model()->CurrentUpgradeLevel() : 0;
}

void AnimalsHousePopup::OnShow() {
  if (_headerText && Model()->AnimalsFamilyConfig)
    _headerText->SetLocalizationKey(Model()->AnimalsFamilyConfig->HeaderLocalizationKey());
  const int max = GetMaxUpgradeLevel();
  const int current = GetCurrentUpgradeLevel();
  // Exactly one of the two bodies is active. A house without steps has 0 of 0 and so shows the
  // completed one.
  if (_upgradeBody) _upgradeBody->SetActive(current < max);
  if (_upgradeCompleteBody) _upgradeCompleteBody->SetActive(current >= max);
  if (_upgradeButton)
    EngineEvents() += _upgradeButton->OnClick.Subscribe(this, &AnimalsHousePopup::OnUpgradeButtonClick);
  if (_upgradeProgressBar) _upgradeProgressBar->SetAndUpdateModel(New<UiProgressBarModel>());
  // Kept in the popup's own subscriptions, which OnHide clears.
  _compositeDisposable += Message::Other::UpdateConsumables::Subscribe(this, &AnimalsHousePopup::OnMessage);
  CreateData();
  UpdateProgress();
}

void AnimalsHousePopup::CreateData() {
  const auto& family = Model()->AnimalsFamilyConfig;
  if (!family) return;
  std::vector<Ref<AnimalsHouseUpgradeItemModel>> cards;
  for (const AnimalsHouseUpgradeItemInfo& step : family->UpgradeHouseInfos()) {
    // The reference points into the vector and is good only until the next card is added, so it
    // must not be kept beyond this pass.
    const auto& card = cards.emplace_back(New<AnimalsHouseUpgradeItemModel>());
    card->AnimalsHouseModel = Model();
    card->Animals = Model()->Animals;
    card->UpgradeInfo = step;
  }
  if (_itemsContainer && _upgradeItemTemplate) _itemsContainer->SetData(_upgradeItemTemplate, cards);

  // Steps count from 1, so a house at level 0 asks for step 1. After the last step there is
  // nothing to find and no price list is set.
  const auto next = family->GetUpgradeItemInfo(GetCurrentUpgradeLevel() + 1);
  if (!next || !_consumablesListTarget || !_priceItemTemplate) return;
  std::vector<Ref<ConsumableInfoPopupItemModel>> prices;
  for (const ConsumableInfo& price : next->UpgradeCostConsumables()) {
    // A cost of zero gets no entry in the list.
    if (price.Count == 0) continue;
    prices.emplace_back(New<ConsumableInfoPopupItemModel>())->Item = price;
    prices.back()->ShowCurrentAmount = true;
  }
  _consumablesListTarget->SetData(_priceItemTemplate, prices);
}

void AnimalsHousePopup::UpdateProgress() {
  const int progress = GetCurrentUpgradeLevel();
  const int capacity = GetMaxUpgradeLevel();
  if (_upgradeProgressText) _upgradeProgressText->SetProgressText(progress, capacity);
  // A house without steps reads 0/0 with an empty bar.
  if (_upgradeProgressBar && _upgradeProgressBar->Model())
    _upgradeProgressBar->Model()->SetNormalizedValue(
        capacity > 0 ? static_cast<float>(progress) / static_cast<float>(capacity) : 0.0f);
}

void AnimalsHousePopup::OnMessage(const Message::Other::UpdateConsumables&) { UpdateProgress(); }

void AnimalsHousePopup::OnUpgradeButtonClick() {
  if (Model()->OnUpgrade) Model()->OnUpgrade();
}

void AnimalsHousePopup::OnHide() { _compositeDisposable.Clear(); }

}  // namespace Tidewell
