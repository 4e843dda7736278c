/*
 * Shows the end of a regatta in two popups: one for the clan's place and winnings, one for its
 * move between leagues. A command opens the first with the regatta provider and the ship model.
 * Showing it reads the place and rewards; closing it by a click or by teardown leads to Take,
 * which opens the tabs on the leagues and starts FlyRewards, where the payment is made. Both paths
 * share the _clicked flag. The second popup picks its texts and animation from the old and new
 * league, and runs the model's close action when destroyed.
 */
#include <algorithm>

#include "base/text/format.h"
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_graphic.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/core/animation/skeletal_animation_utility.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/regatta_extension.h"
#include "game/regatta/regatta_messages.h"
#include "game/regatta/server/regatta_response.h"
#include "game/regatta/ui/popups/regatta_end_popup_models.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/regatta/ui/regatta_popup_models.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

class RegattaEndPopupModel final : public BaseUiElementModel {
public:
  Ref<IRegattaProvider> RegattaProvider;
  Ref<RegattaPopupModel> ShipModel;
};

// The command is taken by value, so the coroutine frame keeps its own copy and a temporary command
// may be executed. Without a town regatta nothing is shown.
Task<> ShowRegattaEndPopupCommand::Execute(this ShowRegattaEndPopupCommand self) {
  const auto provider = TownRegatta();
  if (!provider) co_return;
  const auto model = New<RegattaEndPopupModel>();
  model->RegattaProvider = provider;
  model->ShipModel = self._shipModel;
  co_await ShowElementCommand(model, true, provider->AssetsConfig()->RegattaEndPopup()).Execute();
}

// One reward of the place: its good and count.
struct RegattaEndPopupReward {
  Ref<SceneObject> _reward;
  Ref<Image> _icon;
  Ref<TextTarget> _count;

  // An inactive slot is hidden and left at once, so the null icon and zero count passed for it are
  // not written.
  void UpdateReward(bool active, const Ref<Sprite>& icon, int count) const {
    if (_reward) _reward->SetActive(active);
    if (!active) return;
    if (_icon) _icon->SetSprite(icon);
    if (_count) _count->SetText(LocalizationUtility::ToTimesString(count));
  }

  STORED_RECORD(_reward, _icon, _count);
};

// The race is over: the clan's place with its cup, and what the place wins. The button pays it, once, and goes on to
// the leagues; so does a tap beside the popup or Back, which stand for its background. Closed because the town is
// being left, it pays nothing: the race offers it again.
class RegattaEndPopup final : public BaseUiElement<RegattaEndPopupModel> {
  void OnShow() override {
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto elements = ui ? ui->ElementsModule() : nullptr;
    _layerReleasesAtShow = elements ? elements->LayerReleases() : 0;
    // The position is kept now because the rewards take off from here after an await, when the
    // popup may already be gone.
    _rewardsPosition = _button->Owner()->Position();
    // The buttons are bound once: a second show, or a second tap before the popup has gone, pays nothing more.
    if (!_bound) {
      _bound = true;
      for (const auto& button : {_buttonClose, _button, _buttonBackground})
        if (button) _clicks += button->OnClick.Subscribe(this, &RegattaEndPopup::OnClick);
    }
    const auto boat = Model()->RegattaProvider->GetSelfRegattaBoat();
    // Without a boat the place is 0, which the range check below turns away, so the cup keeps its
    // sprite. Place 3 takes _cups[2].
    _place = boat ? boat->Place() : 0;
    _textPlace->SetText(LocalizationUtility::Localize("popup.regatta.win.place") + Format("{0}", _place));
    if (_place >= 1 && _place <= static_cast<int>(_cups.size()))
      _cup->SetSprite(_cups[static_cast<size_t>(_place - 1)]);
    RewardsUpdate();
    if (boat) Message::Regatta::RegattaEnd::Publish(boat->Score(), boat->Place());
  }

  // All slots are hidden first, so a repeated show leaves no old reward behind. Rewards and slots
  // are then paired by index up to the shorter list: two rewards on three slots leave the third
  // hidden. A fourth reward would not be shown, but FlyRewards walks the whole of _consumableInfos
  // and still pays it.
  void RewardsUpdate() {
    for (const auto& slot : _rewards) slot.UpdateReward(false, nullptr, 0);
    _consumableInfos = Model()->RegattaProvider->GetRegattaRewards();
    for (size_t i = 0; i < _consumableInfos.size() && i < _rewards.size(); ++i) {
      const auto& reward = _consumableInfos[i];
      _rewards[i].UpdateReward(true, GetIcon(reward), reward.Count);
    }
  }

  // _clicked is still false while Hide runs; should the teardown reach Take first, the exchange
  // there turns the second call away.
  void OnClick() {
    if (_clicked) return;
    Hide();
    Take();
  }

  // Catches a close that did not come through OnClick. _clicked is read after the base step, so a
  // click made meanwhile counts.
  Task<> OnPreDestroyElement() override {
    co_await BaseUiElement::OnPreDestroyElement();
    if (!_clicked && !IsPlaceLeft()) Take();
  }

  // A missing UI service or elements module also counts as the place being left, so a teardown
  // without them pays nothing.
  bool IsPlaceLeft() const {
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto elements = ui ? ui->ElementsModule() : nullptr;
    return !elements || elements->LayerReleasedSince(Layer(), _layerReleasesAtShow);
  }

  void Take() {
    if (std::exchange(_clicked, true)) return;
    const auto& provider = Model()->RegattaProvider;
    const auto boat = provider->GetSelfRegattaBoat();
    const auto regatta = provider->GetRegatta();
    // The next league is worked out before FlyRewards asks the provider to take the rewards.
    // Without a regatta it starts from league 1.
    const int32_t league = regatta ? regatta->League() : 1;
    const int32_t newLeague = RegattaExtension::CalculateNextLeague(boat, provider->GetCurrentRegattaInfo(),
                                                                    provider->Config()->RegattaLeagueConfigs(), league);
    ShowRegattaTabsPopupCommand{RegattaTabsState::Leagues, Model()->ShipModel, newLeague, true, nullptr}
        .Execute()
        .Forget();
    Message::Regatta::GetRegattaReward::Publish(std::string("FinishRegattaEvent.GET_REGATTA_REWARD"),
                                                boat ? RegattaExtension::GetScoreAndCompleteCount(boat).first : 0,
                                                _place);
    FlyRewards().Forget();
  }

  // What is needed after the await is copied before it, and self holds the popup meanwhile, so
  // closing the popup does not disturb the payment.
  Task<> FlyRewards() {
    const Ref<RegattaEndPopup> self(this);
    const auto provider = Model()->RegattaProvider;
    const auto rewards = _consumableInfos;
    const Vector3 from = _rewardsPosition;
    const int place = _place;
    // If this throws, the coroutine ends here: nothing flies, no consumables are added and no
    // message is published.
    co_await provider->TakeRegattaRewards(true);
    EffectUtility::Attachments flying;
    std::vector<ConsumableAmount> amounts;
    for (const auto& reward : rewards) {
      // A reward without an item config is left out of both lists, so checking one of them for
      // emptiness is enough.
      if (!reward.ItemConsumableConfig) continue;
      flying.push_back(New<ItemConsumableAttachment>(reward.ItemConsumableConfig, reward.Count));
      amounts.push_back({reward.ItemConsumableConfig, reward.Count});
    }
    if (flying.empty()) co_return;
    EffectUtility::CreateDefaultConsumableEffectsOverlay(from, flying, 0, 0.15f);
    AddConsumablesCommand{.Consumables = amounts, .SourceActionName = "regatta_reward_reason"}.Execute().Forget();
    for (const auto& amount : amounts) Message::Regatta::RewardReceived::Publish(amount.Config, amount.Count, place);
  }

  Ref<TextTarget> _textPlace;
  Ref<Button> _button;
  Ref<Button> _buttonClose;
  Ref<Button> _buttonBackground;
  Ref<Image> _cup;
  std::vector<Ref<Sprite>> _cups;
  std::vector<RegattaEndPopupReward> _rewards;

  std::vector<ConsumableInfo> _consumableInfos;
  int _place = 0;
  Vector3 _rewardsPosition;
  bool _bound = false;
  bool _clicked = false;
  uint64_t _layerReleasesAtShow = 0;
  Subscriptions _clicks;

  STORED(RegattaEndPopup, BaseUiElement, _textPlace, _button, _buttonClose, _buttonBackground, _cup, _cups, _rewards);
};

// One row of the league change's animations: what plays for a move from one league to another.
struct RegattaLeagueAnim {
  int32_t OldLeague = 0;
  int32_t NewLeague = 0;
  std::string SkinName;
  std::string AnimationName;
  Ref<SkeletonGraphic> _skeleton;

  // The object is activated before its skeleton is asked for; an empty skin name leaves the
  // current skin.
  void Play() const {
    if (!_skeleton) return;
    _skeleton->Owner()->SetActive(true);
    if (_skeleton->GetSkeleton() && !SkinName.empty()) _skeleton->GetSkeleton()->SetSkin(SkinName);
    PlayAnimations(_skeleton->State(), false, {AnimationName, ""});
  }

  STORED_RECORD(OldLeague, NewLeague, SkinName, AnimationName, _skeleton);
};

// Whether the clan rises, stays or falls, with the animation of that move.
class RegattaChangeLeaguePopup final : public BaseUiElement<RegattaChangeLeagueModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    EngineEvents() += _buttonClose->OnClick.Subscribe(this, [this] { Hide(); });
    const auto& model = *Model();
    UpdateHeaders(model.OldLeague, model.NewLeague);
    // Both leagues must match: a move from 2 to 3 needs a row with exactly those numbers. A row
    // whose new league is 0 counts as no animation and is logged.
    const auto found = std::ranges::find_if(_animations, [&](const RegattaLeagueAnim& anim) {
      return anim.OldLeague == model.OldLeague && anim.NewLeague == model.NewLeague;
    });
    if (found != _animations.end() && found->NewLeague != 0)
      found->Play();
    else
      Log::Info(Format("[Regatta] {0} there is no animation for the case: Old:{1} New:{2}", "RegattaChangeLeaguePopup",
                       model.OldLeague, model.NewLeague));
  }

  // A higher number is a higher league: 3 to 2 gives the down texts, 2 to 2 the text for staying,
  // 2 to 3 the text for rising. The last two share a header.
  void UpdateHeaders(int32_t oldLeague, int32_t newLeague) {
    if (newLeague < oldLeague) {
      _textHeader->SetLocalizationKey("regatta.seasonal_league_down.header");
      _textSubHeader->SetLocalizationKey("regatta.seasonal_league_down.text");
    } else {
      _textHeader->SetLocalizationKey("popup.regatta.win.subtitle");
      _textSubHeader->SetLocalizationKey(newLeague == oldLeague ? "regatta.seasonal_league_same.text"
                                                                : "regatta.seasonal_league_up.text");
    }
  }

  Task<> OnDestroyElement() override {
    // Running the action on destruction, not in the button handler, covers other ways of closing
    // too. On the leagues tab this action starts the ship's move.
    const auto model = Model();
    if (model && model->CloseAction) model->CloseAction();
    co_await BaseUiElement::OnDestroyElement();
  }

  std::vector<RegattaLeagueAnim> _animations;
  Ref<TextTarget> _textHeader;
  Ref<TextTarget> _textSubHeader;
  Ref<Button> _buttonClose;

  STORED(RegattaChangeLeaguePopup, BaseUiElement, _animations, _textHeader, _textSubHeader, _buttonClose);
};

REGISTER_STORED(RegattaEndPopup);
REGISTER_STORED(RegattaChangeLeaguePopup);

}  // namespace Tidewell
