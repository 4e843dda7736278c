/*
 * Shows the news popup and the views of its entries. ShowNewsPopupCommand fills a model from the
 * provider; NewsPopup leaves out the complete entries, picks a template for each of the others and
 * sends them to the main scroll or to the location list. A NewsItemWrapper then instantiates the
 * template, sets the entry on the BaseNewsItem in it and disposes that view on destruction. The
 * Complete message makes the popup build its lists again from the same model, so a finished entry
 * disappears while the popup stays open.
 */
#include "game/news/news_popup.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/skins/popups/change_skin_button.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/network/network_service.h"
#include "game/news/news_kinds.h"
#include "game/news/news_messages.h"
#include "game/news/news_model.h"
#include "game/news/news_provider.h"
#include "game/services/localization/language.h"
#include "game/services/localization/localization_utility.h"
#include "game/services/native/open_link_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/lists/scroll_target.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {
namespace {

// A missing network service, a missing variable and an empty value all come out as nullopt, so
// callers need a single test before they open the link.
std::optional<std::string> CommunityPage(bool alternative) {
  const auto network = Session::Service::TryGet<INetworkService>();
  auto url = network ? network->TryGetVariable(alternative ? NewsUtility::COMMUNITY_TWITTER : NewsUtility::COMMUNITY)
                     : std::nullopt;
  if (url && url->empty()) url.reset();
  return url;
}

// What a server wrote is shown as it stands: no colour or other tags are read in it.
void ShowPlain(const Ref<TextTarget>& text) {
  if (text && text->Label()) text->Label()->SetRich(false);
}

}  // namespace

// One entry of the popup: its icon, texts and button, its "new" mark while never seen, and its age.
class BaseNewsItem : public SimpleUiElement {
public:
  // Binds an entry, which must not be null, to the view. The entry is stored first because
  // SetLocalization and SetTimer read it from there. The call can be repeated: the old click
  // subscription is dropped before a new one is made.
  virtual void Set(Ref<INews> news, std::function<void()> onClick) {
    _news = std::move(news);
    SetLocalization();
    if (_icon && _news->Config()) _icon->SetOverrideSprite(_news->Config()->Icon());
    SetActive(_newLabel, _news->Seen() == 0);
    // SetTimer runs only when there is a timer text, so it and its overrides use _timerText
    // without a test of their own.
    if (_timerText) SetTimer();
    _click = {};
    if (_button) _click = _button->OnClick.Subscribe(this, [this, onClick = std::move(onClick)] { OnClick(onClick); });
  }

  // The click goes before the entry, so no click reaches a view that has lost its entry. Overrides
  // release their own parts first and then call this.
  virtual void Dispose() {
    _click = {};
    _news = nullptr;
  }

protected:
  virtual void SetLocalization() {
    namespace Masks = Global::Localization::Masks;
    ShowPlain(_title);
    ShowPlain(_description);
    // The keys are built from the uid, so each entry finds its own texts. The provider adds an
    // entry's localization pack before it initializes the entry.
    if (_title) _title->SetLocalizationKey(Masks::GetKey(Masks::NEWS_TITLE, _news->Uid()));
    if (_description) _description->SetLocalizationKey(Masks::GetKey(Masks::NEWS_DESCRIPTION, _news->Uid()));
  }

  // An entry that names no start ("from" 0 or absent) shows no age. The age reads as a chat line's does, the days in
  // the words of their count ("vor 1 Tag", "vor 6 Tagen"), through the "time" tag; "days" and "d" stay for a text that
  // writes the count and the unit itself.
  virtual void SetTimer() {
    const int64_t seconds = _news->From() > 0 ? ITimeService::Now().UnixSeconds() - _news->From() : 0;
    // Whole days, rounded down: 536400 seconds (6 days and 5 hours) give 6, while 80000 seconds
    // give 0. Zero hides the text, as does a start that still lies in the future.
    const int64_t days = seconds > 0 ? seconds / (24 * 3600) : 0;
    SetActive(_timerText->Owner(), days > 0);
    if (days <= 0) return;
    _timerText->AddContextTag({"days", std::to_string(days)});
    _timerText->AddContextTag({"d", LocalizationUtility::Localize("day_short")});
    _timerText->AddContextTag({"time", LocalizationUtility::Durations().ToLocalizedTimeStringShort(Days(days))});
    // The key stays the one the text already has; it is set again only after all three tags are in
    // place.
    _timerText->SetLocalizationKey(_timerText->LocalizationKey());
  }

  // The "new" mark goes at once, whatever the callback does; an empty callback is allowed.
  void OnClick(const std::function<void()>& onClick) {
    SetActive(_newLabel, false);
    if (onClick) onClick();
  }

  const Ref<INews>& News() const { return _news; }

  // A template may lack the button, the icon or some of the texts; the code tests for these before
  // it uses them.
  Ref<Button> _button;
  Ref<Image> _buttonImage;
  Ref<TextTarget> _buttonText;
  Ref<Image> _icon;
  Ref<TextTarget> _title;
  Ref<TextTarget> _description;
  Ref<TextTarget> _timerText;
  Ref<SceneObject> _newLabel;

private:
  Ref<INews> _news;
  Subscription _click;

  STORED(BaseNewsItem, SimpleUiElement, _button, _buttonImage, _buttonText, _icon, _title, _description, _timerText,
         _newLabel);
};

class SimpleNewsItem final : public BaseNewsItem {
  Task<> OnCreateElement() override {
    // Picture and text are replaced independently, each only when both the control and its
    // substitute exist; otherwise the template's own stays.
    if (LanguageExtensions::IsJapanLocalization()) {
      if (_buttonImage && _alternativeSocialSprite) _buttonImage->SetSprite(_alternativeSocialSprite);
      if (_buttonText && !_alternativeSocialText.empty()) _buttonText->SetLocalizationKey(_alternativeSocialText);
    }
    return BaseNewsItem::OnCreateElement();
  }

  Ref<Sprite> _alternativeSocialSprite;
  std::string _alternativeSocialText;

  STORED(SimpleNewsItem, BaseNewsItem, _alternativeSocialSprite, _alternativeSocialText);
};

// A gift: its bonus area shows what it holds, a single good by its icon and count, and a touch there lists it all.
class RewardNewsItem : public BaseNewsItem {
public:
  void Set(Ref<INews> news, std::function<void()> onClick) override {
    // The entry is passed on as a copy because the next line needs it again. The tooltip is not
    // awaited: the view is usable at once, and its bonus area is filled when the goods have been
    // converted. An entry that is no RewardNews casts to null and gets no tooltip.
    BaseNewsItem::Set(news, std::move(onClick));
    CreateTooltip(As<RewardNews>(news)).Forget();
  }

  void Dispose() override {
    // The field is emptied before the presenter is disposed, so a second Dispose finds nothing
    // left to do.
    if (const auto presenter = std::exchange(_bonusRewardTooltipPresenter, nullptr)) presenter->Dispose();
    BaseNewsItem::Dispose();
  }

private:
  Task<> CreateTooltip(Ref<RewardNews> news) {
    // Keeps this view's object in memory across the await below, since nobody waits for the task.
    const Ref<RewardNewsItem> self(this);
    if (!news || news->Rewards().empty() || !_bonusRewardClickable) co_return;
    ConsumableCounts counts;
    for (const auto& [uid, count] : news->Rewards()) counts.push_back({uid, count});
    const auto amounts = co_await ConsumableUtility::ConvertConsumables(counts);
    // During the conversion the view may have been destroyed, disposed or given another entry.
    // Dispose sets News() to null, so the comparison catches that case too; without it a presenter
    // could be made after the Dispose that should have ended it.
    if (!Alive(Owner()) || News() != news) co_return;
    ShowBonus(amounts);
    const auto tooltip = New<RewardTooltipModel>();
    tooltip->Consumables = amounts;
    tooltip->ObserverComponents =
        _bonusRewardClickable->Owner()->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
    tooltip->TargetTransform = _bonusRewardClickable->GetRect();
    tooltip->BoundSnapType = BoundSnapType::Top;
    // Two conversions for the same entry can both pass the test above, so a presenter made by the
    // earlier one is disposed before it is replaced.
    if (const auto old = std::exchange(_bonusRewardTooltipPresenter, nullptr)) old->Dispose();
    _bonusRewardTooltipPresenter = New<LayoutTooltipPresenter>(tooltip, AssetReference(), -1.f);
  }

  // Several goods keep the template's gift picture, with the list behind the touch.
  void ShowBonus(const std::vector<ConsumableAmount>& amounts) const {
    // True only for exactly one good whose config is an item with an icon. For two goods, or one
    // without an icon, the count is switched off and the picture is left alone.
    const auto item = amounts.size() == 1 ? As<IItemConfig>(amounts.front().Config) : nullptr;
    const bool single = item && item->Icon();
    if (single && _bonusRewardIcon) _bonusRewardIcon->SetSprite(item->Icon());
    if (!_bonusRewardCount) return;
    _bonusRewardCount->SetEnabled(single);
    if (single) _bonusRewardCount->SetText(LocalizationUtility::ToGroupedString(amounts.front().Count));
  }

  Ref<PointerClickable> _bonusRewardClickable;
  Ref<Image> _bonusRewardIcon;
  Ref<TextTarget> _bonusRewardCount;
  Ref<LayoutTooltipPresenter> _bonusRewardTooltipPresenter;

  STORED(RewardNewsItem, BaseNewsItem, _bonusRewardClickable, _bonusRewardIcon, _bonusRewardCount);
};

// Keeps the texts of its template: a gift from the harbour has no texts of its own.
class ChargerNewsItem final : public RewardNewsItem {
  // Doing nothing here also skips ShowPlain, so the labels keep the tag setting of the template.
  void SetLocalization() override {}

  STORED(ChargerNewsItem, RewardNewsItem);
};

// An event location: counts down to its end.
class LocationNewsItem final : public BaseNewsItem {
  // Replaces the age with a countdown. The cast comes first because the type test dereferences the
  // result. The test is for the exact type, so a kind derived from LocationEventNews gets no
  // countdown.
  void SetTimer() override {
    _locationEventNews = As<LocationEventNews>(News());
    if (!_locationEventNews) return;
    const INews& entry = *_locationEventNews;
    if (typeid(entry) != typeid(LocationEventNews)) return;
    ShowCountdown();
  }

  // The qualified name reaches the function of the namespace, which this member's own name would
  // otherwise hide. The subscription is kept so that Dispose can end the countdown.
  void ShowCountdown() { _countdown = Tidewell::ShowCountdown(_timerText, _locationEventNews->LocationTimer()); }

  // The countdown stops first, while the entry whose timer it follows is still held.
  void Dispose() override {
    _countdown = {};
    _locationEventNews = nullptr;
    BaseNewsItem::Dispose();
  }

  Ref<LocationEventNews> _locationEventNews;
  Subscription _countdown;

  STORED(LocationNewsItem, BaseNewsItem);
};

// Stands in when nothing is left to show; its button opens the community page in every language.
class EmptyNewsItem final : public BaseNewsItem {
  Task<> OnCreateElement() override {
    // The popup only switches this view on and off and never calls Set on it, so the click is
    // bound here. There is no entry to report the click to.
    if (_button) EngineEvents() += _button->OnClick.Subscribe(this, &EmptyNewsItem::OnClick);
    return BaseNewsItem::OnCreateElement();
  }

  void OnClick() {
    if (const auto url = CommunityPage(false)) OpenLinkCommand{*url}.Execute().Forget();
  }

  STORED(EmptyNewsItem, BaseNewsItem);
};

// Makes and owns the view of one entry; the entry counts as seen from then on.
class NewsItemWrapper final : public BaseUiElement<NewsItemWrapperItemModel> {
  // Without a model, a template or an entry the wrapper stays empty, and destruction then has
  // nothing to undo.
  Task<> OnCreateElement() override {
    const auto model = Model();
    if (model && model->NewsItem && model->News) {
      const auto copy = model->NewsItem->Instantiate(Owner());
      copy->SetActive(true);
      _newsItem = copy->GetComponent<BaseNewsItem>();
      const auto news = model->News;
      // The lambda holds the entry itself and not the view, so a click reaches the right entry
      // whatever becomes of the wrapper's model.
      _newsItem->Set(news, [news] { news->Clicked(); });
      // This must follow Set, which reads Seen() to decide on the "new" mark; the other way round,
      // an entry shown for the first time could lose its mark.
      news->SetSeen();
      RegisterElement(_newsItem, Owner());
    }
    return BaseUiElement::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    // Emptying the field first makes a repeated call harmless. The view lets go of its entry and
    // subscriptions before it is unregistered.
    if (const auto item = std::exchange(_newsItem, nullptr)) {
      item->Dispose();
      UnregisterElement(item);
    }
    return BaseUiElement::OnDestroyElement();
  }

  Ref<BaseNewsItem> _newsItem;

  STORED(NewsItemWrapper, BaseUiElement);
};

// The player's news that are not complete: an event location's entry above, the others in a scroll below, and a
// placeholder when nothing is left.
class NewsPopup final : public BaseUiElement<NewsPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    FillLists();
    if (_socialButton) EngineEvents() += _socialButton->OnClick.Subscribe(this, &NewsPopup::OnSocialButton);
    _disposable += Message::News::Complete::Subscribe(this, [this] { FillLists(); }, 0);
    // Settled once for the popup's life: OnSocialButton reads this flag later, so the picture, the
    // page opened and the key reported belong to the same network.
    _alternativeSocialNetwork = LanguageExtensions::IsJapanLocalization();
    if (_socialButtonImage) {
      _socialButtonImage->SetSprite(_alternativeSocialNetwork ? _alternativeSocialButtonTexture
                                                              : _facebookButtonTexture);
      _socialButtonImage->SetNativeSize();
    }
    if (_changeSkinButton) _changeSkinButton->Setup();
  }

  Task<> OnDestroyElement() override {
    // Dropped before the base tears the element down, so a Complete message that comes late no
    // longer refills the lists.
    _disposable = {};
    return BaseUiElement::OnDestroyElement();
  }

  // Picks the template by kind. The exact types are tested before the casts, so that a kind which
  // would also pass a cast keeps its own template. An unlisted kind throws, and because FillLists
  // asks for all templates before it sets any list, the lists then stay as they were.
  Ref<SceneObject> GetPrefab(const Ref<INews>& news) const {
    const INews& entry = *news;
    const auto& kind = typeid(entry);
    if (kind == typeid(LocationEventNews)) return _locationNewsItemPrefab;
    if (kind == typeid(ChargerRewardNews)) return _chargerNewsItemPrefab;
    if (As<RewardNews>(news)) return _rewardNewsItemPrefab;
    if (As<SimpleNews>(news) || kind == typeid(InfoLensNews)) return _simpleNewsItemPrefab;
    Log::Error("Unknown news type newsItem");
    throw std::out_of_range("Unknown news type newsItem");
  }

  // Builds both lists from scratch by the entries' present state, so it can run again after each
  // completion. Null entries are skipped.
  void FillLists() {
    std::vector<Ref<INews>> visible;
    for (const auto& news : Model()->News)
      if (news && !HasState(news->State(), NewsState::Complete)) visible.push_back(news);

    std::vector<Ref<NewsItemWrapperItemModel>> main;
    std::vector<Ref<NewsItemWrapperItemModel>> location;
    for (const auto& news : visible) {
      const auto model = New<NewsItemWrapperItemModel>();
      model->News = news;
      model->NewsItem = GetPrefab(news);
      if (As<LocationEventNews>(news)) {
        // The first location entry in the model's order wins. A further one is only logged: it
        // appears in neither list, yet it still counts as visible.
        if (location.empty())
          location.push_back(model);
        else
          Log::Warning("[NewsProvider] More then one 'LocationEventNews'!");
        continue;
      }
      main.push_back(model);
    }
    // The test is on all visible entries and not on the main list, so a lone location entry also
    // keeps the placeholder away.
    if (_emptyItem) _emptyItem->Owner()->SetActive(visible.empty());
    if (_defaultNewsTarget && _defaultNewsTarget->ContentTarget())
      _defaultNewsTarget->ContentTarget()->SetData(_newsItemWrapperPrefab, main);
    if (_locationNewsTarget) {
      _locationNewsTarget->SetData(_newsItemWrapperPrefab, location);
      _locationNewsTarget->Owner()->SetActive(!location.empty());
    }
    MakeRoomForLocation(!location.empty());
  }

  // The main list starts below the location's entry while there is one.
  void MakeRoomForLocation(bool hasLocation) {
    const auto rect = _defaultNewsTarget ? _defaultNewsTarget->GetRect() : nullptr;
    if (!rect) return;
    // The original top is remembered once, and each call starts from it, so repeated calls do not
    // add up. With a top of -100 and a space of 300 the list starts at -400 however often this
    // runs, and returns to -100 when the location entry is gone. An optional is used because 0 is
    // a valid top.
    if (!_mainListTop) _mainListTop = rect->OffsetMax().Y;
    rect->SetOffsets(rect->OffsetMin(), {rect->OffsetMax().X, *_mainListTop - (hasLocation ? _locationListSpace : 0)});
  }

  void OnSocialButton() {
    const auto url = CommunityPage(_alternativeSocialNetwork);
    // Without a page nothing opens, and no click is reported either.
    if (!url) return;
    OpenLinkCommand{*url}.Execute().Forget();
    Message::News::ButtonClicked::Publish(_alternativeSocialNetwork ? _alternativeSocialButtonKey : _facebookButtonKey,
                                          Ref<INews>());
  }

  Ref<SceneObject> _simpleNewsItemPrefab;
  Ref<SceneObject> _rewardNewsItemPrefab;
  Ref<SceneObject> _locationNewsItemPrefab;
  Ref<SceneObject> _chargerNewsItemPrefab;
  Ref<BaseNewsItem> _emptyItem;
  Ref<SceneObject> _newsItemWrapperPrefab;
  Ref<ScrollTarget> _defaultNewsTarget;
  Ref<ListTarget> _locationNewsTarget;
  Ref<Button> _socialButton;
  Ref<Image> _socialButtonImage;
  Ref<Sprite> _facebookButtonTexture;
  std::string _facebookButtonKey;
  Ref<Sprite> _alternativeSocialButtonTexture;
  std::string _alternativeSocialButtonKey;
  Ref<ChangeSkinButton> _changeSkinButton;
  float _locationListSpace = 0;  // How much of the main list's height the location's entry takes.
  Subscriptions _disposable;
  bool _alternativeSocialNetwork = false;
  std::optional<float> _mainListTop;

  STORED(NewsPopup, BaseUiElement, _simpleNewsItemPrefab, _rewardNewsItemPrefab, _locationNewsItemPrefab,
         _chargerNewsItemPrefab, _emptyItem, _newsItemWrapperPrefab, _defaultNewsTarget, _locationNewsTarget,
         _socialButton, _socialButtonImage, _facebookButtonTexture, _facebookButtonKey, _alternativeSocialButtonTexture,
         _alternativeSocialButtonKey, _changeSkinButton, _locationListSpace);
};

REGISTER_STORED(BaseNewsItem);
REGISTER_STORED(SimpleNewsItem);
REGISTER_STORED(RewardNewsItem);
REGISTER_STORED(ChargerNewsItem);
REGISTER_STORED(LocationNewsItem);
REGISTER_STORED(EmptyNewsItem);
REGISTER_STORED(NewsItemWrapper);
REGISTER_STORED(NewsPopup);

Task<> ShowNewsPopupCommand::Execute(this ShowNewsPopupCommand) {
  const auto model = New<NewsPopupModel>();
  // The model gets a copy of the provider's list, so entries that arrive while the popup is open
  // do not join it. Without a provider the list is empty and the popup opens with its placeholder.
  if (const auto provider = Session::Provider::TryGet<INewsProvider>()) model->News = provider->News();
  co_await ShowElementCommand(model, true).Execute();
}

}  // namespace Tidewell
