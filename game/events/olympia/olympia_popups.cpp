/*
 * Draws the leaderboard popup, its tabs and rows, the sticker with the player's own standing, and
 * the info popup. The popup turns one leaderboard into three tab selectors; switching one on
 * creates a tab, which builds a model for each row and gives them to its list. A click on a gift
 * travels back from the row to the tab, which owns the single tooltip and fills it with the prizes
 * of that place. The sticker stands apart from the popup and follows the UpdateTop message. What
 * OnShow creates or subscribes to beyond the button clicks is given up in OnHide.
 */
#include "game/events/olympia/olympia_popups.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/localization_constants.h"
#include "game/core/timers/timer.h"
#include "game/events/olympia/olympia_configs.h"
#include "game/events/olympia/olympia_messages.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/tabs/tab_target.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

namespace Keys = Global::Localization::Keys;

// One player's row: the place as a medal or a number, the name, the tokens, and for the room's tab a gift.
class OlympiaLeaderboardLine final : public BaseUiElement<OlympiaLeaderboardLineModel> {
  void OnShow() override {
    _textName->SetText(Model()->Name);
    _textToken->SetText(LocalizationUtility::ToGroupedString(Model()->Score));
    // Without an image the icon keeps the sprite it has in the view.
    if (Model()->TokenImage) _tokenIcon->SetOverrideSprite(Model()->TokenImage);
    SePlace();
    // Rewards is a plain flag here; the prizes themselves stay with the tab. Rows without it hide
    // the gift and leave its button unsubscribed.
    if (Model()->Rewards)
      EngineEvents() += _buttonGift->OnClick.Subscribe(this, &OlympiaLeaderboardLine::OnClickGift);
    else
      _imageGift->Owner()->SetActive(false);
  }

  void SePlace() const {
    const int place = Model()->Place;
    // The medal sprites set the limit: with three of them, place 2 shows _places[1], while places
    // 4 and 0 show a number. The test also keeps place - 1 a valid index below, and with no
    // sprites every place is a number.
    const bool numbered = place > static_cast<int>(_places.size()) || place < 1;
    _imagePlace->Owner()->SetActive(!numbered);
    _placeContainer->SetActive(numbered);
    if (numbered)
      _textPlace->SetText(LocalizationUtility::ToGroupedString(place));
    else
      _imagePlace->SetOverrideSprite(_places[place - 1]);
    // Places beyond the last gift share it: with three sprites, place 1 takes index 0 and place 7
    // is clamped to 3 and takes index 2. An empty list has to be skipped, since there would be no
    // valid range to clamp to.
    if (!_gifts.empty()) _imageGift->SetOverrideSprite(_gifts[std::clamp<size_t>(place, 1, _gifts.size()) - 1]);
  }

  void OnClickGift() {
    // Passes the button's own transform along, so that the tooltip can be placed at the gift that
    // was clicked.
    if (Model()->OnGiftClick) Model()->OnGiftClick(_buttonGift->Owner()->GetComponent<RectTransform>(), Model()->Place);
  }

  Ref<TextTarget> _textName;
  Ref<Image> _tokenIcon;
  Ref<Image> _avatar;
  Ref<TextTarget> _textPlace;
  Ref<Image> _imagePlace;
  Ref<Image> _imageGift;
  Ref<Button> _buttonGift;
  Ref<TextTarget> _textToken;
  Ref<SceneObject> _placeContainer;
  std::vector<Ref<Sprite>> _places;
  std::vector<Ref<Sprite>> _gifts;
  Ref<Object> _tooltip;

  STORED(OlympiaLeaderboardLine, BaseUiElement, _textName, _tokenIcon, _avatar, _textPlace, _imagePlace, _imageGift,
         _buttonGift, _textToken, _placeContainer, _places, _gifts, _tooltip);
};

// The rows of one tab; on the room's tab a gift shows what its place earns.
class OlympiaLeaderboardTab final : public BaseUiElement<OlympiaLeaderboardTabModel> {
  void OnShow() override {
    // The list is rebuilt at each show; without the clear, a second show would add the same rows
    // again.
    _models.clear();
    int place = 1;
    for (const auto& row : Model()->CurrentTop) {
      const auto line = New<OlympiaLeaderboardLineModel>();
      line->Name = row->UserName().value_or("");
      // The place is the position in the list, counted from 1, and is not read from the row. The
      // rows therefore have to arrive in ranking order, and players with equal scores still get
      // different places.
      line->Place = place++;
      line->Score = row->Score();
      line->TokenImage = Model()->TokenImage;
      line->Rewards = Model()->Rewards != nullptr;
      line->OnGiftClick = Bind(this, &OlympiaLeaderboardTab::OnClickGift);
      _models.push_back(line);
    }
    _listTarget->SetData(_linePrefab, _models);
    // The tooltip is made for a tab with rewards and stays null for the others. OnClickGift relies
    // on this: a tooltip that exists means Model()->Rewards is set.
    if (Model()->Rewards) {
      _tooltipModel = New<ConsumablesTooltipModel>();
      _tooltipModel->TitleKey = Keys::COMPENDIUM_POPUP_REWARDS_HEADER;
      _tooltip = New<LayoutTooltipPresenter>(_tooltipModel, _tooltipPrefab, -1.f);
    }
  }

  void OnHide() override {
    // The member is emptied before the disposal, so a later click or a second hide finds null and
    // does nothing.
    if (const auto tooltip = std::exchange(_tooltip, nullptr)) tooltip->Dispose();
  }

  void OnClickGift(Ref<RectTransform> gift, int place) {
    // The row's view may have been destroyed since the click was raised, so the transform is
    // checked before it is used.
    if (!_tooltip || !Alive(gift)) return;
    _tooltipModel->Consumables = Model()->Rewards->GetRewardsByPlace(place);
    // One tooltip model serves every gift, so the observer of the gift clicked before has to go;
    // otherwise it would stay attached beside the new one.
    _tooltipModel->ObserverComponents.clear();
    if (const auto observer = gift->Owner()->GetComponent<IObserverComponent>())
      _tooltipModel->ObserverComponents.push_back(observer);
    _tooltipModel->TargetRectTransform = gift;
    // Last, because the tooltip reads its consumables and its target from the model filled above.
    _tooltip->ShowTarget();
  }

  Ref<SceneObject> _linePrefab;
  Ref<ListTarget> _listTarget;
  AssetReference _tooltipPrefab;
  // Left out of STORED, like the two tooltip members: they are created in OnShow and are not part
  // of the prefab's data.
  std::vector<Ref<OlympiaLeaderboardLineModel>> _models;
  Ref<LayoutTooltipPresenter> _tooltip;
  Ref<ConsumablesTooltipModel> _tooltipModel;

  STORED(OlympiaLeaderboardTab, BaseUiElement, _linePrefab, _listTarget, _tooltipPrefab);
};

class OlympiaLeaderboardTabSelector final : public BaseTabSelector<OlympiaLeaderboardTabSelectorModel> {
  void OnShow() override {
    // The base class sets up the selector first; the icon is then applied on top. The native size
    // comes after the sprite because it depends on it.
    BaseTabSelector::OnShow();
    _selectedIcon->SetOverrideSprite(Model()->Icon);
    _selectedIcon->SetNativeSize();
  }

  Ref<Image> _selectedIcon;

  STORED(OlympiaLeaderboardTabSelector, TabSelectorCore, _selectedIcon);
};

class OlympiaLeaderboardPopup final : public BaseUiElement<OlympiaLeaderboardPopupModel> {
  void OnShow() override {
    EngineEvents() += _buttonPlay->OnClick.Subscribe(this, &OlympiaLeaderboardPopup::OnPlayClick);
    EngineEvents() += _buttonInfo->OnClick.Subscribe(this, &OlympiaLeaderboardPopup::OnInfoClick);
    EngineEvents() += _buttonClose->OnClick.Subscribe(this, &OlympiaLeaderboardPopup::Hide);

    // The top may be null; each tab then gets an empty list and the popup still opens, with its
    // countdown and buttons working.
    const auto& top = Model()->Top;
    // The world tab is the one selected at first. The rewards go to the room's tab alone, so gifts
    // and their tooltip appear there and nowhere else.
    _tabTarget->SetSelectors(
        _tabSelectorPrefab,
        std::vector{Selector(_tabIconWorld, true, top ? top->WorldTop() : LocationEventTopRows{}, nullptr,
                             Keys::POPUP_LOCATION_COMPETITION_TOP_TITLE_GLOBAL),
                    Selector(_tabIconRegion, false, top ? top->CurrentRegionTop() : LocationEventTopRows{}, nullptr,
                             Keys::POPUP_LOCATION_COMPETITION_TOP_TITLE_LOCAL),
                    Selector(_tabIconCurrent, false, top ? top->CompetitionTop() : LocationEventTopRows{},
                             Model()->Rewards, Keys::POPUP_START_COMPETITION_HEADER)});

    _timer = Timer::Create(Model()->EndDate);
    _ticks = ShowCountdown(_textTimer, _timer);
  }

  void OnHide() override {
    // The countdown's subscription ends before its timer is released, so no tick can reach a timer
    // that is gone.
    _ticks.Reset();
    if (const auto timer = std::exchange(_timer, nullptr)) timer->Release();
  }

  Ref<OlympiaLeaderboardTabSelectorModel> Selector(const Ref<Sprite>& icon, bool isDefault, LocationEventTopRows rows,
                                                   Ref<OlympiaLocationRewards> rewards, std::string titleKey) {
    const auto selector = New<OlympiaLeaderboardTabSelectorModel>();
    selector->Icon = icon;
    selector->DefaultSelected = isDefault;
    // The callback keeps its own copies of the rows and the rewards, as it runs long after this
    // method has returned. A new tab model is made at each switch, so tabs do not share state.
    selector->OnSwitched = Bind(this, [=, this](bool switchedOn) {
      const auto tab = New<OlympiaLeaderboardTabModel>();
      tab->CurrentTop = rows;
      tab->TokenImage = Model()->TokenImage;
      tab->Rewards = rewards;
      UpdateContent(tab, switchedOn);
      _textTitle->SetLocalizationKey(titleKey);
    });
    return selector;
  }

  void UpdateContent(const Ref<OlympiaLeaderboardTabModel>& tab, bool switchedOn) {
    if (!switchedOn && _popupContent) {
      // The member is cleared in the same step as the tab is unregistered, so the popup keeps no
      // reference to a removed tab.
      UnregisterElement(std::exchange(_popupContent, nullptr));
      return;
    }
    const auto content = Instantiate(_tabPrefab, _popupContentParent);
    content->Owner()->SetName(_tabPrefab->Owner()->Name());
    // The model is set before the tab is registered, because the tab's OnShow reads its rows from
    // it.
    content->SetModel(tab);
    RegisterElement(content, _popupContentParent);
    _popupContent = content;
  }

  void OnPlayClick() {
    // The callback is optional; the popup hides whether or not one is set.
    if (Model()->OnPlay) Model()->OnPlay();
    Hide();
  }

  void OnInfoClick() const {
    // The leaderboard stays open beneath the info popup, unlike after a click on play.
    if (Model()->OnClickInfo) Model()->OnClickInfo();
  }

  Ref<Button> _buttonPlay;
  Ref<Button> _buttonInfo;
  Ref<Button> _buttonClose;
  Ref<TextTarget> _textTitle;
  Ref<TextTarget> _textTimer;
  Ref<TabTarget> _tabTarget;
  Ref<OlympiaLeaderboardTabSelector> _tabSelectorPrefab;
  Ref<OlympiaLeaderboardTab> _tabPrefab;
  Ref<SceneObject> _popupContentParent;
  Ref<Sprite> _tabIconWorld;
  Ref<Sprite> _tabIconRegion;
  Ref<Sprite> _tabIconCurrent;
  // Runtime state, like the timer and its ticks below, and so not named in STORED.
  Ref<IUiElement> _popupContent;
  Ref<Timer> _timer;
  Subscription _ticks;

  STORED(OlympiaLeaderboardPopup, BaseUiElement, _buttonPlay, _buttonInfo, _buttonClose, _textTitle, _textTimer,
         _tabTarget, _tabSelectorPrefab, _tabPrefab, _popupContentParent, _tabIconWorld, _tabIconRegion,
         _tabIconCurrent);
};

// The player's place and tokens, as the last leaderboard that was read tells them.
class OlympiaSticker final : public BaseUiElement<BaseUiElementModel> {
  void OnShow() override {
    // Subscribing does not fetch anything: the texts keep what the view holds until the next
    // leaderboard is read and published.
    _subscription = Message::Olympia::UpdateTop::Subscribe(this, &OlympiaSticker::OnUpdateTop, 0);
  }

  void OnHide() override { _subscription.Reset(); }

  void OnUpdateTop(const Message::Olympia::UpdateTop& message) const {
    const auto& top = message.Top;
    // The place text is optional in the view, while the tokens text has to be set. A null top
    // shows place 0.
    if (_textPlace) _textPlace->SetText(LocalizationUtility::ToGroupedString(top ? top->MyPlace() : 0));
    // A player who is not listed, or a top that could not be read, has no row: that is no score yet.
    const auto row = top ? top->MyRow() : nullptr;
    _textTokens->SetText(LocalizationUtility::ToGroupedString(row ? row->Score() : 0));
  }

  Ref<TextTarget> _textPlace;
  Ref<TextTarget> _textTokens;
  Subscription _subscription;

  STORED(OlympiaSticker, BaseUiElement, _textPlace, _textTokens);
};

// How the event is played; all of it is in the view.
class OlympiaPopupInfo final : public BaseUiElement<OlympiaPopupInfoModel> {
  STORED(OlympiaPopupInfo, BaseUiElement);
};

// The element classes are defined in this source and in no header, so their registration has to be
// here too; a new element needs its own line.
REGISTER_STORED(OlympiaLeaderboardLine);
REGISTER_STORED(OlympiaLeaderboardTab);
REGISTER_STORED(OlympiaLeaderboardTabSelector);
REGISTER_STORED(OlympiaLeaderboardPopup);
REGISTER_STORED(OlympiaSticker);
REGISTER_STORED(OlympiaPopupInfo);

}  // namespace Tidewell
