/*
 * Opens a bottle as soon as its state is entered: it draws a letter and perhaps a chance gift,
 * shows them in a popup, and pays when the popup hides. `PresentReward` fills the popup model,
 * whose `Gifts` is the one list used for paying, for the slots and for the closing effects, so the
 * three agree. Hiding the letter leads to `GiveReward`, which adds the goods and takes the state
 * out through `Destroyed`. The bubble view at the end is separate from this path and shows a
 * consumable's icon.
 */
#include "game/events/underwater/items/underwater_bottle_state.h"

#include "engine/canvas/graphics/image.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"
#include "game/core/collections/random_picks.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/drop_option_random.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

REGISTER_STORED(UnderwaterBottleStateConfig);
REGISTER_STORED(UnderwaterBottleStateConfig::ItemDataConfig);
REGISTER_STORED(UnderwaterLetterPopup);
REGISTER_STORED(UnderwaterBubbleDestroyableView);

namespace {

// In seconds; it staggers the effects that fly from the letter's slots.
constexpr float REWARD_TURN_DELAY = 0.15f;

}  // namespace

Ref<IState> UnderwaterBottleStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<UnderwaterBottleState>(model, item);
}

std::vector<AssetUid> UnderwaterBottleStateConfig::GetConfigAssets() const { return SetAssets({_popupReference}); }

Task<> UnderwaterBottleState::OnEnter() {
  // Started without waiting, so entering completes while the letter is still to come.
  PresentReward().Forget();
  return {};
}

Task<> UnderwaterBottleState::PresentReward() {
  co_await NextFrame(Session::Token());
  // The state may have been left during the frame's wait; without this check a letter would open
  // for a bottle no longer in play.
  if (!IsEntered()) co_return;

  const auto& drop = Config().DropOptionRandom();
  const std::optional<ConsumableInfo> enclosure = drop ? drop->GetRandomConsumable() : std::nullopt;

  const auto model = New<UnderwaterLetterPopupModel>();
  model->Enclosed = Config().Enclosed();
  const auto& letters = Config().ItemDataConfigs();
  // An empty list is tested before an index is drawn, and a null entry is passed over as well. The
  // writer is drawn first and then one of that writer's texts, so a text's chance depends on how
  // many its writer has: with two writers, the sole text of one comes up half the time, and each
  // of the other's four an eighth.
  if (const auto letter = letters.empty() ? nullptr : letters[RandomIndex(letters.size())]) {
    if (!letter->Texts().empty()) model->TextKey = letter->Texts()[RandomIndex(letter->Texts().size())];
    model->CharacterUid = letter->CharacterUid();
  }
  model->ConsumableInfo = enclosure;
  // The list is copied into the callback at this moment, so the enclosed goods and the chance gift
  // must already be in the model. Anything added to it later would be shown but not paid.
  model->OnHide = Bind(this, [this, gifts = model->Gifts()] { GiveReward(gifts); });
  ShowElementCommand(model, true, Config().PopupReference()).Execute().Forget();
}

void UnderwaterBottleState::GiveReward(std::vector<ConsumableInfo> gifts) {
  AddConsumablesCommand add{.LocationUid = LocationUtility::GetCurrentLocationUid(),
                            .SourceActionName = Global::Analytics::ChangeResourceReasons::UNDERWATER_BOTTLE_OPEN,
                            .SourceObjectName = Model()->Uid()};
  for (const ConsumableInfo& gift : gifts) add.Consumables.push_back({gift.ItemConsumableConfig, gift.Count});
  // A letter without goods skips the command but still exits, so the bottle does not stay behind.
  if (!add.Consumables.empty()) add.Execute().Forget();
  InvokeExit(UnderwaterBottleExitPoint::Destroyed);
}

// Drops entries without a config, so callers may use a gift's config without testing it. Enclosed
// goods also need a count above 0: with A×5, B×0 and a chance gift C×1 the result is A×5, C×1.
std::vector<ConsumableInfo> UnderwaterLetterPopupModel::Gifts() const {
  std::vector<Tidewell::ConsumableInfo> gifts;
  for (const auto& gift : Enclosed)
    if (gift.ItemConsumableConfig && gift.Count > 0) gifts.push_back(gift);
  if (ConsumableInfo && ConsumableInfo->ItemConsumableConfig) gifts.push_back(*ConsumableInfo);
  return gifts;
}

Task<> UnderwaterLetterPopup::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  const auto& model = *Model();
  const auto writer = std::ranges::find(_characters, model.CharacterUid, &Characters::CharacterUid);
  if (writer == _characters.end()) {
    // An unknown writer is logged and leaves photo and header as they were; the text and the gifts
    // are still filled in.
    Log::Error("[UnderwaterLetterPopup] not found character " + model.CharacterUid);
  } else {
    if (_photo) _photo->SetSprite(writer->Photo);
    if (_header) _header->SetLocalizationKey(writer->CharacterNameKey);
  }
  if (_text) _text->SetLocalizationKey(model.TextKey);

  // A letter without a gift shows no gift slot; each gift after the first stands in a copy of the slot beside it.
  const std::vector<ConsumableInfo> gifts = model.Gifts();
  if (_reward) _reward->SetActive(!gifts.empty());
  if (!_reward) co_return;
  for (size_t index = 0; index < gifts.size(); ++index) {
    // The first gift uses the original slot, and later ones copy it under the same parent. The
    // copies carry over the first gift's icon and count, which the lines below overwrite.
    const Ref<SceneObject> slot = index == 0 ? _reward : _reward->Instantiate(_reward->Parent());
    _slots.push_back(slot);
    const auto icon = index == 0 || !_rewardIcon ? _rewardIcon : PartOf<Image>(slot, _rewardIcon->Owner());
    const auto count = index == 0 || !_rewardCount ? _rewardCount : PartOf<TextTarget>(slot, _rewardCount->Owner());
    if (icon) icon->SetSprite(gifts[index].ItemConsumableConfig->Icon());
    if (count) count->SetText(LocalizationUtility::ToGroupedString(gifts[index].Count));
  }
}

template <class T>
Ref<T> UnderwaterLetterPopup::PartOf(const Ref<SceneObject>& slot, const Ref<SceneObject>& part) const {
  // When the component sits on the slot itself, the copy is the answer; otherwise the part is
  // looked up by name, so renaming parts in the copies would break this. A null result makes the
  // caller skip that part.
  const Ref<SceneObject> found = part == _reward ? slot : slot->Find(part->Name());
  return found ? found->GetComponent<T>() : nullptr;
}

Task<> UnderwaterLetterPopup::OnDestroyElement() {
  const std::vector<ConsumableInfo> gifts = Model()->Gifts();
  for (size_t index = 0; index < gifts.size(); ++index) {
    // Slots and gifts share their order, so the index pairs them. Where no living slot is left,
    // the effect starts from the popup's own position.
    const Ref<SceneObject> slot = index < _slots.size() ? _slots[index] : _reward;
    EffectUtility::CreateDefaultConsumableEffectsOverlay(
        Alive(slot) ? slot->Position() : Owner()->Position(),
        {New<ItemConsumableAttachment>(gifts[index].ItemConsumableConfig, gifts[index].Count)},
        static_cast<float>(index) * REWARD_TURN_DELAY, REWARD_TURN_DELAY);
  }
  return {};
}

void UnderwaterBubbleDestroyableView::Setup(const Ref<ItemConsumableConfig>& config) {
  if (_icon && config) _icon->SetSprite(config->Icon());
}

void UnderwaterBubbleDestroyableView::TriggerDestroy(Action onComplete, Action onCutOff) {
  // Both callbacks are moved into the base call and must not be used after it. The icon is then
  // switched off at once, without waiting for `onComplete`.
  DestroyableView::TriggerDestroy(std::move(onComplete), std::move(onCutOff));
  if (_icon) _icon->SetEnabled(false);
}

}  // namespace Tidewell
