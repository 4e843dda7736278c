/*
 * Draws the decoration event's screens: the choice of a style, the announcements, the rewards by
 * phase, a received decoration, the token counter and the settings' tab. Whoever opens an element
 * fills its model, and answers go back through the model's callbacks or through published
 * messages. Nested cards come from ShowNested or from a list target, each with a model of its own.
 * The references listed in STORED belong to the layout and are usually tested before use, so a
 * layout can leave parts out. State that exists only while an element runs stays out of that list.
 */
#include <algorithm>
#include <array>

#include "base/text/format.h"
#include "engine/animation/skeleton_graphic.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "engine/tween/tweens.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/scene/scene_objects.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/decoration/decoration_location_logic.h"
#include "game/events/decoration/decoration_ui_models.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/pivots/pivot.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/profile/locations/location_model.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/targets/mark_target.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

namespace {

// Null where the current location has no decoration logic, so callers test the result before they
// use it.
Ref<IDecorationLocationLogic> DecorationLogic() {
  return LocationLogicProviderExtension::GetLogic<IDecorationLocationLogic>(
      Session::Provider::TryGet<ILocationLogicProvider>());
}

enum class AtOrigin { No, Yes };

// Makes a nested element from its template under `parent`, with its model, and shows it as a child of `owner`. At the
// origin, it stands on the parent's pivot wherever its template was drawn.
template <class TModel>
void ShowNested(UiElementCore& owner, const Ref<UiElementCore>& prefab, const Ref<SceneObject>& parent,
                Ref<TModel> model, AtOrigin atOrigin = AtOrigin::Yes) {
  // A layout without this template or container simply goes without the nested element.
  if (!prefab || !parent) return;
  const Ref<UiElementCore> element = Instantiate(prefab, parent);
  element->Owner()->SetLocalScale({1, 1, 1});
  if (atOrigin == AtOrigin::Yes) element->Owner()->SetLocalPosition({0, 0, 0});
  // The model goes in before the element is registered, because the elements' OnShow reads Model()
  // without a test.
  element->SetModel(model);
  owner.RegisterElement(element, parent);
}

}  // namespace

// The style popup: three styles, the first highlighted and previewed at once.
class SelectorDecorationElement final : public BaseUiElement<SelectorDecoratioStateElementModel> {
  // Shown means found: its mark and its pivot take the style's id, for whatever points at a style.
  void OnShow() override {
    if (_mark) _mark->AddMark(Model()->StateId);
    if (_pivot) _pivot->SetLabel(Model()->StateId);
    if (_selectorButton)
      EngineEvents() += _selectorButton->OnClick.Subscribe(this, [this] {
        // The model is read at the time of the click, not captured, so a model set later gets the
        // call on its own callback.
        if (Model()->OnClicked) Model()->OnClicked();
      });
    Draw();
    // Comes last, when the mark, the pivot and the picture are in place, because the popup counts
    // this style as ready from here on.
    if (Model()->OnPresented) Model()->OnPresented();
  }
  void OnModelUpdated() override { Draw(); }

  void Draw() {
    if (!Model()) return;
    if (_background)
      _background->SetSprite(Model()->IsHighlihted ? _highlightedBackground : _backgroundWithoutHighlight);
    if (_icon) _icon->SetSprite(Model()->Icon);
  }

  Ref<MarkTarget> _mark;
  Ref<ElementPivot> _pivot;
  Ref<Button> _selectorButton;
  Ref<Sprite> _highlightedBackground;
  Ref<Sprite> _backgroundWithoutHighlight;
  Ref<Image> _icon;
  Ref<Image> _background;

  STORED(SelectorDecorationElement, BaseUiElement, _mark, _pivot, _selectorButton, _highlightedBackground,
         _backgroundWithoutHighlight, _icon, _background);
};

// Lets the player try the styles and then confirm or cancel. The popup keeps the model of each
// selector, so one selection can redraw all of them, and it reports the choice as an index, not as
// a state id.
class SelectDecorationStatePopup final : public BaseUiElement<SelectDecorationStatePopupModel> {
public:
  static constexpr int STATES_PER_PHASE = 3;

  int SelectedElement() const { return _selectedElement; }
  // Selects as a click does, but without publishing STYLE_PICKED, which stands for the player's
  // own click.
  void OnClickSelector(int index) { Select(index); }

private:
  Task<> OnCreateElement() override {
    if (_confirmButton)
      EngineEvents() += _confirmButton->OnClick.Subscribe(this, &SelectDecorationStatePopup::OnConfirm);
    if (_cancelButton) EngineEvents() += _cancelButton->OnClick.Subscribe(this, &SelectDecorationStatePopup::OnCancel);
    // Bounded by the layout and by the fixed array of models: two selectors give two models, and
    // five still give three.
    const int count = std::min<int>(STATES_PER_PHASE, static_cast<int>(_selectorElements.size()));
    for (int index = 0; index < count; ++index) {
      const auto model = New<SelectorDecoratioStateElementModel>();
      model->StateId = DecorationEventUtility::GetStateIdByIndex(index);
      // Without an item config the selector still appears and can be chosen, only with no icon.
      model->Icon = Model()->ItemConfig ? Model()->ItemConfig->GetIconByStateId(model->StateId) : nullptr;
      model->IsHighlihted = index == 0;
      model->OnClicked = Bind(this, [this, index] {
        Select(index);
        Message::Other::Event::Publish("DecorationEvent.STYLE_PICKED");
      });
      _selectorModels[static_cast<size_t>(index)] = model;
      // Only slots that hold an element are counted. An empty one would never report itself as
      // presented, and the announcement would wait for it forever.
      if (const auto& element = _selectorElements[static_cast<size_t>(index)]) {
        model->OnPresented = Bind(this, [this] {
          ++_presented;
          AnnounceOnceReady();
        });
        // Raised before the model is set, as setting it may present the element at once. Should
        // the counts match early, after the first of three styles, _created still holds the
        // announcement back.
        ++_expected;
        element->SetAndUpdateModel(model);
      }
    }
    ShowPrice();
    co_await BaseUiElement::OnCreateElement();
    // Selecting the first style here also calls PreviewState with 0, so the preview is there
    // before any click.
    Select(0);
    // Set after the first selection, so that SELECT_STARTED finds a style already chosen. The
    // styles may all have been presented by now, with no further call to come, hence the check
    // that follows.
    _created = true;
    AnnounceOnceReady();
  }

  // The choice has begun once the popup is made and every style shows with its mark, whichever comes last: a lesson
  // that hears of it points at a style at once.
  void AnnounceOnceReady() {
    // With three styles, two presented give 2 < 3 and the popup waits. A style shown again may
    // raise the count to 4, which passes this test, so _announced is what keeps the message to
    // one.
    if (_announced || !_created || _presented < _expected) return;
    _announced = true;
    Message::Other::Event::Publish("DecorationEvent.SELECT_STARTED");
  }

  void ShowPrice() const {
    // A price needs both an amount above zero and a currency. Otherwise the whole price block is
    // hidden, and its icon and text are left untouched.
    const bool priced = Model()->Price > 0 && Model()->PriceCurrency;
    if (_price) _price->SetActive(priced);
    if (!priced) return;
    if (_priceIcon) _priceIcon->SetSprite(Model()->PriceCurrency->Icon());
    if (_priceText) _priceText->SetText(LocalizationUtility::ToGroupedString(Model()->Price));
  }

  void Select(int index) {
    _selectedElement = index;
    // Goes through all the models, so the old highlight goes out as the new one comes on: index 1
    // sets false, true, false. Slots without a selector in the layout hold null and are skipped.
    for (size_t each = 0; each < _selectorModels.size(); ++each)
      if (const auto& model = _selectorModels[each]) {
        model->IsHighlihted = static_cast<int>(each) == index;
        model->UpdateModel();
      }
    // Called even when the same style is selected again, so the preview callback must bear
    // repeated calls.
    if (Model()->PreviewState) Model()->PreviewState(index);
  }

  void OnConfirm() {
    // The model and the index are taken before Hide, so the callback does not depend on what
    // hiding leaves in this element. It runs after Hide has been called, so it may open the next
    // popup.
    const auto model = Model();
    const int selected = _selectedElement;
    Hide();
    if (model->OnConfirm) model->OnConfirm(selected);
  }

  // The popup does not take the preview back itself; it closes and calls OnCancel, which gets no
  // index.
  void OnCancel() {
    const auto model = Model();
    Hide();
    if (model->OnCancel) model->OnCancel();
  }

  Ref<Button> _confirmButton;
  Ref<Button> _cancelButton;
  std::vector<Ref<SelectorDecorationElement>> _selectorElements;
  Ref<SceneObject> _price;
  Ref<Image> _priceIcon;
  Ref<TextTarget> _priceText;
  // Sized by the constant, not by the layout, so entries past the last selector stay null.
  std::array<Ref<SelectorDecoratioStateElementModel>, STATES_PER_PHASE> _selectorModels;
  int _selectedElement = 0;
  // How many selectors were given a model, against how many times one has reported itself shown;
  // AnnounceOnceReady compares the two.
  int _expected = 0;
  int _presented = 0;
  bool _created = false;
  bool _announced = false;

  STORED(SelectDecorationStatePopup, BaseUiElement, _confirmButton, _cancelButton, _selectorElements, _price,
         _priceIcon, _priceText);
};

// The announcement of the event, and where tokens come from: one button that closes them.
class StartDecorationEventPopup final : public BaseUiElement<StartDecorationEventPopupModel> {
  void OnShow() override {
    if (_confirmButton) EngineEvents() += _confirmButton->OnClick.Subscribe(this, [this] { Hide(); });
  }

  Ref<Button> _confirmButton;

  STORED(StartDecorationEventPopup, BaseUiElement, _confirmButton);
};

// Says how many tokens the spend lacks, and where they come from.
class DecorationTokensInfoPopup final : public BaseUiElement<DecorationTokensInfoPopupModel> {
  void OnShow() override {
    if (_confirmButton) EngineEvents() += _confirmButton->OnClick.Subscribe(this, [this] { Hide(); });
    if (_missingText) {
      // With nothing missing the line is hidden, and the popup only explains where tokens come
      // from.
      const int missing = Model() ? Model()->Missing : 0;
      _missingText->Owner()->SetActive(missing > 0);
      if (missing > 0) {
        // The count is added before the key is set, so it is already there when the text changes.
        _missingText->AddContextTag(LocalizationTag("count", LocalizationUtility::ToGroupedString(missing)));
        // A single token has a key of its own, for a singular wording: 1 takes _missingOneKey,
        // while 2 or more take _missingKey.
        _missingText->SetLocalizationKey(missing == 1 ? _missingOneKey : _missingKey);
      }
    }
  }
  // The callback is tied to hiding, not to the button, so closing the popup in another way reports
  // as well.
  void OnHide() override {
    if (Model() && Model()->OnHided) Model()->OnHided();
  }

  Ref<Button> _confirmButton;
  Ref<TextTarget> _missingText;
  std::string _missingKey;
  std::string _missingOneKey;

  STORED(DecorationTokensInfoPopup, BaseUiElement, _confirmButton, _missingText, _missingKey, _missingOneKey);
};

// The rewards popup: a card for each phase with its status, progress and rewards.
class RewardElement final : public BaseUiElement<RewardElementModel> {
  void OnShow() override {
    if (_rewardIcon) _rewardIcon->SetSprite(Model()->Icon);
    if (!_countText) return;
    // Diamonds are told apart by uid. A count of 50 reads as 50 in the diamond material for them,
    // and as x50 in the default material for other rewards.
    const bool diamond = Model()->ConsumableUid == Global::Config::Consumable::GetDiamondConfig()->Uid();
    _countText->SetMaterial(diamond ? _diamondMaterial : _defaultMaterial);
    _countText->SetText(Format("{}{}", diamond ? "" : "x", LocalizationUtility::ToGroupedString(Model()->Count)));
  }

  Ref<Image> _rewardIcon;
  Ref<TextTarget> _countText;
  GraphicMaterial _defaultMaterial;
  GraphicMaterial _diamondMaterial;

  STORED(RewardElement, BaseUiElement, _rewardIcon, _countText, _defaultMaterial, _diamondMaterial);
};

// Shows the player's tokens against the goal of one phase. The balance is read once, when the bar
// is shown, and is not followed afterwards.
class RewardProgressBar final : public BaseUiElement<RewardProgressBarModel> {
  void OnShow() override {
    const int count = _tokenConfig ? ConsumableUtility::GetConsumableCount(_tokenConfig->Uid()) : 0;
    if (_giftIcon) _giftIcon->SetSprite(Model()->GiftIcon);
    // With 120 tokens and a goal of 300, the text gets both numbers and the slider 0.4. The cast
    // to float matters, since a division of integers would give 0 until the goal is reached.
    if (_progressText) _progressText->SetText(LocalizationUtility::ToGroupedFraction(count, Model()->NeedTokens));
    // A goal of nothing shows an empty bar.
    if (_slider) _slider->SetValue(Model()->NeedTokens > 0 ? static_cast<float>(count) / Model()->NeedTokens : 0.f);
  }

  Ref<Slider> _slider;
  Ref<ItemConsumableConfig> _tokenConfig;
  Ref<Image> _giftIcon;
  Ref<TextTarget> _progressText;

  STORED(RewardProgressBar, BaseUiElement, _slider, _tokenConfig, _giftIcon, _progressText);
};

class RewardForPhaseElement : public BaseUiElement<RewardForPhaseElementModel> {
protected:
  // Asked once for each reward that is shown, so a derived card can place some kinds elsewhere and
  // leave the rest here.
  virtual Ref<SceneObject> GetRewardContainer(const PhaseReward&) const { return _rewardsContainer; }

private:
  // A phase's box is given as the phase begins, so the box of the phase in progress is the player's already: its card
  // is marked as collected, and its bar counts towards the next box.
  void OnShow() override {
    const auto status = Model()->Status;
    // If the first phase is completed, the second in progress and the third locked, the first two
    // cards carry the mark and the completed icon.
    const bool given = status != DecorationEventPhaseStatus::Locked;
    if (_statusIcon) _statusIcon->SetSprite(given ? _completedIcon : _lockedIcon);
    if (_collectedMark) _collectedMark->SetActive(given);
    // Completed and locked phases get no bar, so the popup has one wherever a single phase is in
    // progress.
    if (status == DecorationEventPhaseStatus::InProgress) {
      const auto bar = New<RewardProgressBarModel>();
      bar->NeedTokens = Model()->NeedTokens;
      bar->GiftIcon = Model()->GiftIcon;
      ShowNested(*this, _rewardProgressBarPrefab, _progressBarContainer, bar);
    }
    for (const auto& reward : Model()->Rewards) {
      // A reward without a config has neither uid nor icon to show, so it is passed over and the
      // others still appear.
      if (!reward.ConsumableConfig()) continue;
      const auto model = New<RewardElementModel>();
      model->ConsumableUid = reward.ConsumableConfig()->Uid();
      model->Count = reward.Count();
      model->Icon = reward.ConsumableConfig()->Icon();
      ShowNested(*this, _rewardElementPrefab, GetRewardContainer(reward), model);
    }
  }

  Ref<Image> _statusIcon;
  Ref<Sprite> _lockedIcon;
  Ref<Sprite> _completedIcon;
  Ref<SceneObject> _progressBarContainer;
  Ref<UiElementCore> _rewardProgressBarPrefab;
  Ref<UiElementCore> _rewardElementPrefab;
  Ref<SceneObject> _rewardsContainer;
  Ref<SceneObject> _collectedMark;

  STORED(RewardForPhaseElement, BaseUiElement, _statusIcon, _lockedIcon, _completedIcon, _progressBarContainer,
         _rewardProgressBarPrefab, _rewardElementPrefab, _rewardsContainer, _collectedMark);
};

// Puts diamonds into a container of their own. Where the layout has none, they go with the other
// rewards.
class RewardForPhaseWithDiamondElement final : public RewardForPhaseElement {
  Ref<SceneObject> GetRewardContainer(const PhaseReward& reward) const override {
    const bool diamond = reward.ConsumableConfig() == Global::Config::Consumable::GetDiamondConfig();
    return diamond && _diamondRewardContainer ? _diamondRewardContainer
                                              : RewardForPhaseElement::GetRewardContainer(reward);
  }

  Ref<SceneObject> _diamondRewardContainer;

  STORED(RewardForPhaseWithDiamondElement, RewardForPhaseElement, _diamondRewardContainer);
};

// Reads the phases from the location logic each time it is shown and makes one card for each.
// Without that logic it stays empty.
class DecorationEventRewardsPopup final : public BaseUiElement<DecorationEventRewardsPopupModel> {
  void OnShow() override {
    const auto logic = DecorationLogic();
    if (!logic) return;
    const auto phases = logic->Phases();
    // Panels are paired with phases by index, so a difference in number would give phases the
    // wrong panel. The popup then logs an error and shows no card at all.
    if (phases.size() != _rewardsPanelPrefabs.size()) return Log::Error("Rewards count != rewards panel count");
    for (size_t index = 0; index < phases.size(); ++index) {
      const DecorationEventPhase& phase = *phases[index].PhaseConfig;
      const auto model = New<RewardForPhaseElementModel>();
      model->Status = phases[index].Status;
      model->NeedTokens = phase.NeedTokensForComplete();
      model->Rewards = phase.Rewards();
      model->GiftIcon = phase.GiftIcon();
      // The cards keep the place drawn in their templates; at the origin they would all stand on
      // the container's pivot.
      ShowNested(*this, _rewardsPanelPrefabs[index], _rewardsPanelContainer, model, AtOrigin::No);
    }
  }

  Ref<SceneObject> _rewardsPanelContainer;
  std::vector<Ref<UiElementCore>> _rewardsPanelPrefabs;

  STORED(DecorationEventRewardsPopup, BaseUiElement, _rewardsPanelContainer, _rewardsPanelPrefabs);
};

// A decoration received for the town; the claim flies its picture to the shop. One whose config is no location
// item shows its count alone.
class GetDecorationPopup final : public BaseUiElement<GetDecorationPopupModel> {
  void OnShow() override {
    if (_countText) _countText->SetText(LocalizationUtility::ToTimesString(Model()->Count));
    if (_claimButton) EngineEvents() += _claimButton->OnClick.Subscribe(this, &GetDecorationPopup::Claim);
    const auto config = As<LocationItemConfig>(Model()->LocationItemConfig);
    if (_decorationIcon) {
      // The picture's object is switched in both directions, so it also comes back if an earlier
      // showing had hidden it.
      _decorationIcon->Owner()->SetActive(config != nullptr);
      if (config) QuestUtility::LoadIcon(_decorationIcon, config, false);
    }
  }

  void Claim() {
    // Published before hiding, while the picture is still in place as the starting point of the
    // flight. Without a picture the message carries null.
    Message::Effect::Decoration::Publish(1, Vector3{}, _decorationIcon ? _decorationIcon->Owner() : nullptr);
    Hide();
  }

  Ref<Image> _decorationIcon;
  Ref<TextTarget> _countText;
  Ref<Button> _claimButton;

  STORED(GetDecorationPopup, BaseUiElement, _decorationIcon, _countText, _claimButton);
};

// The tokens counter of the bar's screen: stars against the current phase's goal.
class DecorationTokensProgressBar final : public BaseUiElement<BaseUiElementModel> {
public:
  static constexpr char EFFECT_ANIMATION_NAME[] = "emission";

  int ConsumablesCount() const {
    return _consumableConfig ? ConsumableUtility::GetConsumableCount(_consumableConfig->Uid()) : 0;
  }

  // Takes the count as an argument, because an update message brings its own number. With no phase
  // to count towards, the goal is left open: 15 stars read as 15 followed by a slash.
  void UpdateCountText(int count) {
    const auto logic = DecorationLogic();
    const DecorationEventPhase* phase = logic ? GoalPhase(*logic) : nullptr;
    if (_countText)
      _countText->SetText(phase ? LocalizationUtility::ToGroupedFraction(count, phase->NeedTokensForComplete())
                                : LocalizationUtility::ToGroupedString(count) + "/");
  }

  // The stars count towards the first box not yet won: below the first box's start that is the first box, where the
  // reward phase would be the last one, whose goal would shrink back at the first star.
  static const DecorationEventPhase* GoalPhase(const IDecorationLocationLogic& logic) {
    const auto phases = logic.Phases();
    const auto open = std::ranges::find_if(phases, [](const DecorationPhaseStatus& phase) {
      return phase.Status != DecorationEventPhaseStatus::Completed;
    });
    // Three locked phases give the first one. If the first is in progress, or completed with the
    // second locked, the logic's reward phase is used, as it is when all are completed. That phase
    // may be null, which UpdateCountText allows for.
    if (open != phases.end() && open->Status == DecorationEventPhaseStatus::Locked && open == phases.begin())
      return open->PhaseConfig;
    return logic.GetCurrentRewardPhase();
  }

private:
  void OnShow() override {
    if (_viewRewardsButton)
      EngineEvents() +=
          _viewRewardsButton->OnClick.Subscribe(this, &DecorationTokensProgressBar::OnViewRewardsButtonClick);
    _compositeDisposable =
        Message::Other::UpdateConsumables::Subscribe(this, [this](const Message::Other::UpdateConsumables& update) {
          if (!_consumableConfig) return;
          // A message can carry changes of several consumables. One that does not mention this
          // counter's token changes nothing and plays no effect.
          const auto found = std::ranges::find_if(update.Consumables, [this](const auto& change) {
            return change.Config && change.Config->Uid() == _consumableConfig->Uid();
          });
          if (found == update.Consumables.end()) return;
          // The new total comes from the message itself, so the balance need not be read again.
          UpdateCountText(found->CurrentCount);
          PlayEffect();
        });
    // Draws the balance at once, since the subscription reports only later changes. No effect
    // plays here, as nothing was gained.
    UpdateCountText(ConsumablesCount());
  }

  // A hidden counter stops listening; OnShow subscribes again and reads the balance afresh, so
  // changes made in between are not lost.
  void OnHide() override { _compositeDisposable.Reset(); }

  void OnViewRewardsButtonClick() {
    ShowElementCommand(New<DecorationEventRewardsPopupModel>(), true).Execute().Forget();
  }

  void PlayEffect() {
    // The flight needs its animation and both end points. Without one of them the count still
    // changes, only with no effect.
    if (!_effectAnimation || !_effectStartPosition || !_effectEndPosition) return;
    const Ref<SceneObject> effect = _effectAnimation->Owner();
    // Moved to the start before it is made visible, so it does not appear for a moment where the
    // last flight ended.
    effect->SetPosition(_effectStartPosition->Position());
    effect->SetActive(true);
    _effectAnimation->SetLoop(true);
    _effectAnimation->SetAnimationName(EFFECT_ANIMATION_NAME);
    // The callback holds the effect's object and not this element, so it can run after the counter
    // has gone. The scene may have destroyed that object during the flight, hence the Alive test.
    Tweens::Move(effect, _effectEndPosition->Position(), _effectFlyingDuration)->OnComplete([effect] {
      if (Alive(effect)) effect->SetActive(false);
    });
  }

  float _effectFlyingDuration = 0.5f;
  Ref<SkeletonGraphic> _effectAnimation;
  Ref<SceneObject> _effectStartPosition;
  Ref<SceneObject> _effectEndPosition;
  Ref<Button> _viewRewardsButton;
  Ref<Button> _viewInfoButton;
  Ref<ItemConsumableConfig> _consumableConfig;
  Ref<TextTarget> _countText;
  Subscription _compositeDisposable;

  STORED(DecorationTokensProgressBar, BaseUiElement, _effectFlyingDuration, _effectAnimation, _effectStartPosition,
         _effectEndPosition, _viewRewardsButton, _viewInfoButton, _consumableConfig, _countText);
};

// The settings' tab of decoration locations: each bar the player has had, then the next room to come.
class DecorationLocationElement final : public BaseUiElement<DecorationLocationElementModel> {
public:
  static constexpr char COMMING_SOON_LOCALIZATION_KEY[] = "popup.decoration.text.next_room";

private:
  void OnShow() override {
    // The card for the next room has no location uid, so it must return here; BuildLocationView
    // would only log it as an unknown location.
    if (Model()->IsEmptyLocation) {
      if (_backgroundImage) _backgroundImage->SetSprite(_defaultBack);
      if (_titleText) _titleText->SetLocalizationKey(COMMING_SOON_LOCALIZATION_KEY);
      SetActive(_locationCompletedStatus, false);
      SetActive(_characterImage, false);
      SetActive(_activeLocationHeader, false);
      return;
    }
    BuildLocationView(Model()->LocationUid).Forget();
  }

  // The uid is taken by value because the task is forgotten by OnShow and goes on after that call
  // has ended.
  Task<> BuildLocationView(std::string uid) {
    // Keeps the element's memory while the description loads, though not its scene object, which
    // is tested separately after the await.
    const Ref<DecorationLocationElement> self(this);
    const auto service = LocationUtility::Service();
    // A location counts as known only if the service holds a model with this uid; null entries in
    // that list are skipped.
    const bool known = service && std::ranges::any_of(service->LocationModels(), [&uid](const auto& model) {
                         return model && model->Uid() == uid;
                       });
    if (!known) co_return Log::Error("Cannot create DecorationLocationElement for location with uid: " + uid);
    // Set before the description is awaited, so the card already shows its status while the texts
    // and pictures load.
    SetActive(_activeLocationHeader, false);
    SetActive(_locationCompletedStatus, true);
    const auto events = Session::Provider::TryGet<IEventLocationsProvider>();
    const auto description =
        events ? co_await events->GetLocationDescriptionConfig<IDecorationLocationDescriptionConfig>(uid) : nullptr;
    // The player may close the tab during the await, and the card's scene object may be destroyed
    // with it. A missing description also ends here, leaving the card with its status alone.
    if (!description || !Alive(Owner())) co_return;
    if (_titleText) _titleText->SetLocalizationKey(description->LocationTitleLocalizationKey());
    // A picture that the description lacks leaves the card's own, and no empty frame.
    if (_locationPreviewImage && description->LocationPreviewSprite())
      _locationPreviewImage->SetSprite(description->LocationPreviewSprite());
    if (_characterImage) {
      // Unlike the preview, a character that the description lacks is hidden rather than left as
      // drawn in the card.
      _characterImage->Owner()->SetActive(description->LocationPreviewCharacterSprite() != nullptr);
      _characterImage->SetSprite(description->LocationPreviewCharacterSprite());
    }
    if (_backgroundImage) _backgroundImage->SetSprite(_locationBack);
  }

  Ref<Sprite> _defaultBack;
  Ref<Sprite> _locationBack;
  Ref<SceneObject> _activeLocationHeader;
  Ref<SceneObject> _locationCompletedStatus;
  Ref<Image> _characterImage;
  Ref<Image> _locationPreviewImage;
  Ref<Image> _backgroundImage;
  Ref<TextTarget> _titleText;

  STORED(DecorationLocationElement, BaseUiElement, _defaultBack, _locationBack, _activeLocationHeader,
         _locationCompletedStatus, _characterImage, _locationPreviewImage, _backgroundImage, _titleText);
};

class DecorationEventTab final : public BaseUiElement<BaseUiElementModel> {
public:
  // The town's and the events' records, in that order, each decoration location once.
  static std::vector<std::string> BuildLocationsCollection() {
    std::vector<std::string> uids;
    const auto service = LocationUtility::Service();
    // Without the service the list is empty, and the tab then shows just the card for the next
    // room.
    if (!service) return uids;
    // The search through the collected uids keeps the first of equal ones and the order of the
    // records, which a sorted set would lose: A, B, A becomes A, B.
    for (const auto& data : LocationUtility::GetLocationsData(service->LocationModels()))
      if (data.Type == LocationType::DecorationLocation && data.LocationModel &&
          std::ranges::find(uids, data.LocationModel->Uid()) == uids.end())
        uids.push_back(data.LocationModel->Uid());
    return uids;
  }

private:
  void OnShow() override {
    _locationsCollection = BuildLocationsCollection();
    std::vector<Ref<DecorationLocationElementModel>> models;
    for (const auto& uid : _locationsCollection) {
      const auto model = New<DecorationLocationElementModel>();
      model->LocationUid = uid;
      models.push_back(model);
    }
    // Appended after the loop, so it is the last card in every case: two bars give three cards,
    // and a player without a bar still sees one.
    const auto next = New<DecorationLocationElementModel>();
    next->IsEmptyLocation = true;
    models.push_back(next);
    if (_locationsContainer) _locationsContainer->SetData(_locationElementPrefab, models);
  }

  Ref<DecorationLocationElement> _locationElementPrefab;
  Ref<ListTarget> _locationsContainer;
  // Rebuilt each time the tab is shown, so a bar gained since the last showing gets its card.
  std::vector<std::string> _locationsCollection;

  STORED(DecorationEventTab, BaseUiElement, _locationElementPrefab, _locationsContainer);
};

// Each class above with a STORED list has its registration here, nested cards included; a new
// element needs both.
REGISTER_STORED(SelectorDecorationElement);
REGISTER_STORED(SelectDecorationStatePopup);
REGISTER_STORED(StartDecorationEventPopup);
REGISTER_STORED(DecorationTokensInfoPopup);
REGISTER_STORED(RewardElement);
REGISTER_STORED(RewardProgressBar);
REGISTER_STORED(RewardForPhaseElement);
REGISTER_STORED(RewardForPhaseWithDiamondElement);
REGISTER_STORED(DecorationEventRewardsPopup);
REGISTER_STORED(GetDecorationPopup);
REGISTER_STORED(DecorationTokensProgressBar);
REGISTER_STORED(DecorationLocationElement);
REGISTER_STORED(DecorationEventTab);

}  // namespace Tidewell
