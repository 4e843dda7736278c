/*
 * Sells a season's goods for regatta tokens and carries each purchase from the tap to the stock,
 * the counters or the placing of a decoration. The command gives the popup its provider; the popup
 * loads the token config, settles season and league, and builds one row model per shop entry.
 * Popup and row work through that shared model: the row calls the buying callbacks the popup put
 * there, and the popup sets the bought flag and calls back the redraw the row put there. Placing a
 * decoration outlasts the popup, so that path carries its own copies of what it needs.
 */
#include <algorithm>

#include "base/async/busy_flag.h"
#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "game/core/global/global.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/timers/timer.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/consumables/popups/spend_consumable_popup_model.h"
#include "game/events/decoration/decoration_ui_models.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/placement/move_location_item_controller.h"
#include "game/location_items/placement/place_commands.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/regatta_extension.h"
#include "game/regatta/regatta_messages.h"
#include "game/regatta/server/regatta_response.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/texts/flying_text_commands.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {
namespace {

// Adds `change` pieces of the decoration to the stock; placing calls it with 1 at the purchase and
// with -1 once the piece stands. The uid is taken by value because some callers do not wait for
// the coroutine, and a reference could outlive their string.
Task<> ChangeStock(std::string uid, int change) {
  co_await AddConsumablesCommand{.Consumables = {{New<TemporaryConsumableConfig>(uid), change}},
                                 .SourceActionName = "remove decoration",
                                 .SourceObjectName = uid}
      .Execute();
}

}  // namespace

class RegattaShopPopupModel final : public BaseUiElementModel {
public:
  Ref<IRegattaProvider> RegattaProvider;
  bool ShowBuyLocationItemPopup = false;  // A bought decoration goes to the stock; otherwise placing starts.
};

// One model per shop entry, held by both the popup and its row. The popup fills it before the list
// is set, except for `UpdateStage` and `IsLocked`, which the row sets.
class RegattaShopItemModel final : public BaseUiElementModel {
public:
  // Points into the season config's own list of entries, so it is valid only while that list stays
  // in place.
  const RegattaSeasonShopItem* ItemConfig = nullptr;
  std::function<void(Ref<RegattaShopItemModel>)> BuyLocationItem;
  std::function<void(Ref<RegattaShopItemModel>, Vector3)> BuyConsumable;
  // Set by the row as it is created. It is empty until then, which is why the popup tests it
  // before each call.
  Action UpdateStage;
  bool IsBought = false;
  // Set while the row draws itself as locked, and read by its click handler before anything else.
  bool IsLocked = false;
  int32_t CurrentLeague = 1;
  // Sprites by league, counted from zero: league 1 is at index 0.
  std::vector<Ref<Sprite>> LeagueIcons;
  int32_t Id = 0;  // The entry's index in the season's shop: the key of its purchase mark.
};

// The command is taken by value, so the coroutine frame keeps its own copy while the popup is
// being shown. Without a regatta provider nothing opens.
Task<> ShowRegattaShopPopupCommand::Execute(this ShowRegattaShopPopupCommand self) {
  const auto provider = TownRegatta();
  if (!provider) co_return;
  const auto model = New<RegattaShopPopupModel>();
  model->RegattaProvider = provider;
  model->ShowBuyLocationItemPopup = self._showBuyLocationItemPopup;
  co_await ShowElementCommand(model, true, provider->AssetsConfig()->RegattaShopPopup()).Execute();
}

// An entry of the season shop: a decoration or a good, its price in tokens, and whether it is bought, on sale or
// waits for a higher league.
class RegattaShopItem final : public BaseUiElement<RegattaShopItemModel> {
  // Binds the redraw callback before the first draw, then fills the card in one of two ways: an
  // entry with a location item is a decoration, anything else is a good.
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    const auto model = Model();
    EngineEvents() += _button->OnClick.Subscribe(this, &RegattaShopItem::OnClick);
    const auto& cost = model->ItemConfig->CostConsumable();
    _textPrice->SetText(Format("{0}", cost.Count));
    if (cost.ItemConsumableConfig) _iconPrice->SetSprite(cost.ItemConsumableConfig->Icon());
    model->UpdateStage = Bind(this, &RegattaShopItem::UpdateState);
    UpdateState();
    if (model->ItemConfig->LocationItem())
      UpdateAsLocationItem();
    else
      UpdateAsConsumable();
  }

  // Shows exactly one of the three states, with bought taking precedence over the league. For an
  // entry of league 3 and a player in league 2, 2 >= 3 fails, so the card is locked and shows the
  // sprite at index 2, provided there are at least three sprites.
  void UpdateState() {
    const auto& model = *Model();
    // All three go off first, because this runs again after a purchase and the earlier state would
    // otherwise stay visible beside the new one.
    for (const auto& state : {_stateBought, _stateActive, _stateLocked}) SetActive(state, false);
    if (model.IsBought) return SetActive(_stateBought, true);
    if (model.CurrentLeague >= model.ItemConfig->League()) return SetActive(_stateActive, true);
    SetActive(_stateLocked, true);
    Model()->IsLocked = true;
    const auto icon = static_cast<size_t>(model.ItemConfig->League() - 1);
    if (_iconLeague && icon < model.LeagueIcons.size()) _iconLeague->SetSprite(model.LeagueIcons[icon]);
  }

  // A decoration is sold singly, so the count is hidden along with the icon meant for goods.
  // Without a shop trait the picture is left as it was.
  void UpdateAsLocationItem() {
    const auto& item = Model()->ItemConfig->LocationItem();
    SetActive(_iconItem, false);
    SetActive(_textCount, false);
    const std::string title = Global::Localization::Masks::GetKey("town_item.{0}.name", item->Uid());
    _textName->SetLocalizationKey(title);
    if (const auto shop = item->TryGetTrait<IShopProductTrait>()) _iconLocation->SetSprite(shop->Icon());
    InitializeTooltips(title, "unique_decor_popup.text1");
  }

  // Hides the decoration's picture and takes icon, name and count from the good's config. A good
  // without a config gets no texts and no tooltip.
  void UpdateAsConsumable() {
    const auto& info = Model()->ItemConfig->ConsumableInfo();
    SetActive(_iconLocation, false);
    const auto& config = info.ItemConsumableConfig;
    if (!config) return;
    _iconItem->SetSprite(config->Icon());
    // The keys are built from the uid: "rope" would give "consumable.rope.name" and
    // "consumable.rope.earn".
    std::string title = "consumable." + config->Uid() + ".name";
    std::string description = "consumable." + config->Uid() + ".earn";
    // Boosters bring their own keys, which replace the ones built from the uid.
    if (const auto booster = As<ConsumableBoosterConfig>(config)) {
      title = booster->TitleKey();
      description = booster->DescriptionKey();
    }
    _textName->SetLocalizationKey(title);
    _textCount->SetText(LocalizationUtility::ToTimesString(info.Count));
    InitializeTooltips(title, description);
  }

  // The observers are gathered with inactive children included, since the state objects are
  // switched on and off and the tooltip must also know those hidden at this moment. The presenter
  // belongs to the row, which disposes of it on destruction.
  void InitializeTooltips(std::string title, std::string description) {
    const auto tooltip = New<ConsumableTooltipModel>();
    tooltip->TargetRectTransform = GetRect();
    tooltip->Title = std::move(title);
    tooltip->Description = std::move(description);
    tooltip->ObserverComponents = Owner()->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
    _tooltip = New<DelayedShowTooltipPresenter>(tooltip);
  }

  // Decides only whether a tap may buy; the popup checks the price and takes the tokens. A locked
  // card answers with the league it needs, a bought one does nothing. The card's position goes
  // along with a good as the starting point of the flying reward.
  void OnClick() {
    const auto model = Model();
    if (model->IsLocked) {
      // From the middle of the card, so that the words stay over their own good and inside the popup.
      ShowUiFlyingTextCommand(
          Global::Localization::Masks::GetKey("popup.regatta_season_shop.need_league{0}", model->ItemConfig->League()),
          Owner()->Position(), std::nullopt, UiElementLayer::Popup)
          .Execute()
          .Forget();
      return;
    }
    if (model->IsBought) return;
    if (model->ItemConfig->LocationItem())
      model->BuyLocationItem(model);
    else
      model->BuyConsumable(model, Owner()->Position());
  }

  Task<> OnDestroyElement() override {
    co_await BaseUiElement::OnDestroyElement();
    // The field is emptied before the presenter is disposed of, so nothing can reach it through
    // the row afterwards.
    if (_tooltip) std::exchange(_tooltip, nullptr)->Dispose();
  }

  Ref<Image> _iconLocation;
  Ref<Image> _iconItem;
  Ref<Image> _iconPrice;
  Ref<TextTarget> _textPrice;
  Ref<TextTarget> _textCount;
  Ref<TextTarget> _textName;
  Ref<SceneObject> _stateBought;
  Ref<SceneObject> _stateActive;
  Ref<SceneObject> _stateLocked;
  Ref<Image> _iconLeague;
  Ref<Button> _button;
  // Made at run time by `InitializeTooltips`, hence not among the stored fields below.
  Ref<DelayedShowTooltipPresenter> _tooltip;

  STORED(RegattaShopItem, BaseUiElement, _iconLocation, _iconItem, _iconPrice, _textPrice, _textCount, _textName,
         _stateBought, _stateActive, _stateLocked, _iconLeague, _button);
};

// The season's shop: decorations and goods for regatta tokens, each from a league on.
class RegattaShopPopup final : public BaseUiElement<RegattaShopPopupModel> {
  // The close button is wired first and the loading is not awaited, so the popup can be closed
  // while the token config is still on its way.
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    EngineEvents() += _buttonClose->OnClick.Subscribe(this, [this] { Hide(); });
    Initialize(Token()).Forget();
  }

  const Ref<IRegattaProvider>& Provider() const { return Model()->RegattaProvider; }

  // Reads the count anew at each call, so it has to be called again after spending. With 35 tokens
  // and a limit of 200 it gives "35/200"; without a token config the count is 0.
  std::string GetTokensText() const {
    const int tokens = _regattaTokens ? ConsumableUtility::GetConsumableCount(_regattaTokens->Uid()) : 0;
    return Format("{0}/{1}", tokens, Provider()->Config()->RegattaSeasons().TokensLimit());
  }

  // Fills the popup once the token config has arrived. A missing season or shop config is logged
  // and closes the popup. `self` keeps the object alive across the waits, as the caller does not
  // hold on to the task.
  Task<> Initialize(CancellationToken token) {
    const Ref<RegattaShopPopup> self(this);
    const auto& provider = Provider();
    _regattaTokens = co_await Global::Config::Consumable::LoadRegattaTokenItemConsumableConfig().WithToken(token);
    _textTokens->SetText(GetTokensText());
    _regattaSeasonInfo = provider->GetCurrentRegattaInfo();
    // Between regattas there is no current one, and the previous one then tells which season's
    // goods to show.
    if (!_regattaSeasonInfo) _regattaSeasonInfo = provider->FindPreviousRegattaInfo();
    if (!_regattaSeasonInfo || !_regattaSeasonInfo->RegattaSeasonConfig()) {
      Log::Error("Regatta shop: no current or previous regatta to take the season from");
      co_return Hide();
    }
    const std::string season = _regattaSeasonInfo->RegattaSeasonConfig()->Uid();
    const SeasonShopConfig* shop = provider->Config()->TryGetShopConfigBySeason(season);
    if (!shop) {
      Log::Error("Regatta shop: could not find config for the season " + season);
      co_return Hide();
    }
    _league = std::max(1, provider->GetLeague());
    const auto current = provider->GetCurrentRegattaInfo();
    const auto boat = provider->GetSelfRegattaBoat();
    const auto& leagues = provider->Config()->RegattaLeagueConfigs();
    // When the current regatta has expired and the player has a boat in it, the shop already goes
    // by the league the result leads to. That league is held to the configured range: with 5
    // leagues, a result of 6 becomes 5. The inner `max` keeps the upper bound at 1 or more for an
    // empty league list, as `std::clamp` requires bounds in order.
    if (current && boat && current->IsExpired() && !current->CheckPoints().empty())
      _league = std::clamp(RegattaExtension::CalculateNextLeague(boat, current, leagues, _league), 1,
                           std::max(1, static_cast<int32_t>(leagues.size())));
    _models.clear();
    for (size_t i = 0; i < shop->ShopItems().size(); ++i) {
      const auto item = New<RegattaShopItemModel>();
      item->ItemConfig = &shop->ShopItems()[i];
      // The index doubles as the key of the purchase mark, so reordering a season's entries would
      // move existing marks to other goods.
      item->Id = static_cast<int32_t>(i);
      item->CurrentLeague = _league;
      item->LeagueIcons = _leagues;
      item->IsBought = provider->IsShopItemBought(item->Id);
      item->BuyLocationItem = Bind(this, &RegattaShopPopup::BuyLocationItem);
      // The callback returns nothing, while the purchase is a coroutine; the lambda starts it and
      // lets it run on by itself.
      item->BuyConsumable = Bind(this, [this](Ref<RegattaShopItemModel> model, Vector3 at) {
        BuyConsumableProcessing(std::move(model), at).Forget();
      });
      _models.push_back(item);
    }
    _listTarget->SetData(_itemTemplate, _models);
    const auto icon = static_cast<size_t>(_league - 1);
    if (icon < _leagues.size()) _iconLeague->SetSprite(_leagues[icon]);
    _textLeague->SetLocalizationKey(Format("popup.leagues.league{0}", _league));
    SetupTimer();
    SetupNextSeasonTimer();
    InitializeTooltips();
    // `LacksTokens` needs this model for any purchase. There is no wait between setting the list
    // and this point, so no tap can come in before it exists; a `co_await` added in between would
    // break that.
    _spendConsumablePopupModel = New<SpendConsumablePopupModel>();
    _spendConsumablePopupModel->HeaderLocalizationKey = "not.enough.resources";
    _spendConsumablePopupModel->BodyLocalizationKey = "popup.regatta_season_shop.message";
    _spendConsumablePopupModel->ButtonLocalizationKey = "popup.regatta_season_shop.go_regatta";
    _spendConsumablePopupModel->Behaviour = SpendConsumablePopupModel::ButtonBehaviour::AlwaysShowAndInteract;
    _spendConsumablePopupModel->ButtonClick = Bind(this, &RegattaShopPopup::OnFocusPier);
    // The first visit is marked one frame later, and the wait is bound to the popup's token.
    if (!provider->IsShopSeen()) {
      co_await NextFrame(token);
      provider->MarkShopSeen();
    }
  }

  // Picks what the regatta clock counts to: the next start between races, the end during one. In
  // the disabled state, or when no matching regatta is found, `_timer` stays null and the label is
  // left alone.
  void SetupTimer() {
    const auto& provider = Provider();
    switch (provider->RegattaState()) {
      case RegattaStateType::Idle:
      case RegattaStateType::Inactive:
        if (const auto next = provider->FindNextRegattaInfo()) _timer = next->StartTimer();
        break;
      case RegattaStateType::Active:
        if (const auto current = provider->GetCurrentRegattaInfo()) _timer = current->EndTimer();
        break;
      case RegattaStateType::Disabled:
        break;
    }
    if (!_timer) return;
    _timerEvents += ShowCountdown(_textRegattaTimer, _timer);
  }

  // Unlike `_timer`, which comes from the regatta's info, this timer is created here and must be
  // released by the popup. It is created unstarted, so the explicit `Start` is needed.
  void SetupNextSeasonTimer() {
    _seasonTimer = Timer::Create(Provider()->GetNextSeasonStartDate(), AutoStart::No);
    _seasonTimer->Start();
    _timerEvents += ShowCountdown(_textSeasonTimer, _seasonTimer);
  }

  // Each chip above the goods names itself at a tap, and hides at the next.
  void InitializeTooltips() {
    const auto observers = [](const Ref<Button>& anchor) {
      return anchor->Owner()->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
    };
    if (_tokenContainer && _regattaTokens) {
      const auto tokens = New<ConsumableTooltipModel>();
      tokens->TargetRectTransform = _tokenContainer->GetRect();
      tokens->ObserverComponents = observers(_tokenContainer);
      tokens->Title = "consumable." + _regattaTokens->Uid() + ".name";
      tokens->Description = "consumable." + _regattaTokens->Uid() + ".earn";
      _tooltipTokens = New<LayoutTooltipPresenter>(tokens);
    }
    // Builds the tooltip of one chip, or returns null when the layout has no such chip; the
    // clean-up skips nulls.
    const auto info = [&observers](const Ref<Button>& anchor, const char* key) -> Ref<LayoutTooltipPresenter> {
      if (!anchor) return nullptr;
      const auto tooltip = New<InfoTooltipModel>();
      tooltip->TargetRectTransform = anchor->GetRect();
      tooltip->ObserverComponents = observers(anchor);
      // Only the pointer is captured, not the text. That holds because the callers pass string
      // literals, which live as long as the program.
      tooltip->DescriptionKey = [key] { return std::string(key); };
      tooltip->ShowArrows = true;
      return New<LayoutTooltipPresenter>(tooltip);
    };
    _tooltipLeagues = info(_leaguesContainer, "regatta_main.your_league");
    // Between races the clock counts down to the next start, during one to its end.
    const bool racing = Provider()->RegattaState() == RegattaStateType::Active;
    _tooltipTimer =
        info(_timerContainer, racing ? "regatta_main.time_to_regatta_end" : "regatta_main.time_to_regatta_start");
    _tooltipSeason = info(_seasonContainer, "regatta_main.time_to_next_season");
  }

  // Too few tokens: the popup that says where they are earned, and nothing more.
  bool LacksTokens(const ConsumableInfo& cost) {
    // Having exactly the price is enough: 10 tokens buy an entry that costs 10. A cost without a
    // config counts as affordable.
    if (!cost.ItemConsumableConfig ||
        ConsumableUtility::GetConsumableCount(cost.ItemConsumableConfig->Uid()) >= cost.Count)
      return false;
    // The one popup model is reused, so the cost is replaced each time before it is shown.
    _spendConsumablePopupModel->Consumables = {cost};
    ShowElementCommand(_spendConsumablePopupModel, true).Execute().Forget();
    return true;
  }

  // Runs from the button of the popup about missing tokens and closes both that popup and the
  // shop. The event that points to the yacht club is sent only when the shop was opened in the
  // placing mode.
  void OnFocusPier() {
    if (!Model()->ShowBuyLocationItemPopup) Message::Other::Event::Publish(std::string("regatta_point_to_yachtclub"));
    HideElementCommand(_spendConsumablePopupModel).Execute().Forget();
    Hide();
  }

  // Takes the cost by value, so that it stays valid however long the spending takes.
  Task<> SpendConsumables(ConsumableInfo cost) {
    co_await SpendConsumablesCommand{.ConsumableUid = cost.ItemConsumableConfig->Uid(),
                                     .ConsumableCount = cost.Count,
                                     .SpendReason = "regatta_season_shop_transaction_reason",
                                     .SpendObjectName = cost.ItemConsumableConfig->Uid()}
        .Execute();
  }

  // Buys a good: tokens are spent first, then the mark is set and the card redrawn, and only then
  // is the good granted. `self` keeps the popup alive during the spending.
  Task<> BuyConsumableProcessing(Ref<RegattaShopItemModel> item, Vector3 anchor) {
    const Ref<RegattaShopPopup> self(this);
    // A second tap on the same entry while its spending is still running finds the id held and
    // returns. Other entries have other ids and can be bought meanwhile.
    const auto buying = _buying.TryHold(item->Id);
    if (!buying) co_return;
    const auto& cost = item->ItemConfig->CostConsumable();
    if (LacksTokens(cost)) co_return;
    co_await SpendConsumables(cost);
    Provider()->MarkShopItemBought(item->Id);
    item->IsBought = true;
    if (item->UpdateStage) item->UpdateStage();
    const auto& good = item->ItemConfig->ConsumableInfo();
    // Must follow the spending, or the label would still show the old count.
    _textTokens->SetText(GetTokensText());
    if (!good.ItemConsumableConfig) co_return;
    // The effect starts at the tapped card; the good itself is granted by the command that
    // follows.
    EffectUtility::CreateDefaultConsumableEffectsOverlay(
        anchor, {New<ItemConsumableAttachment>(good.ItemConsumableConfig, good.Count)}, 0, 0.15f);
    AddConsumablesCommand{.Consumables = {{good.ItemConsumableConfig, good.Count}},
                          .SourceActionName = "season_shop_bought"}
        .Execute()
        .Forget();
    Message::Regatta::SeasonShopBought::Publish(good.Count, good.ItemConsumableConfig->Uid());
  }

  // Marks the row as bought before any coroutine starts, so a second tap is stopped by the row's
  // own check. This takes the place of the held id used for goods.
  void BuyLocationItem(Ref<RegattaShopItemModel> item) {
    if (LacksTokens(item->ItemConfig->CostConsumable())) return;
    item->IsBought = true;
    if (item->UpdateStage) item->UpdateStage();
    if (Model()->ShowBuyLocationItemPopup)
      BuyLocationItemPopup(item).Forget();
    else
      PlacingProcess(item, Provider(), item->ItemConfig->CostConsumable()).Forget();
    Message::Regatta::SeasonShopBought::Publish(1, item->ItemConfig->LocationItem()->Uid());
  }

  // The shop stays open here: the tokens are spent, the label refreshed, the entry marked, and one
  // piece goes to the stock before a popup presents it.
  Task<> BuyLocationItemPopup(Ref<RegattaShopItemModel> item) {
    const Ref<RegattaShopPopup> self(this);
    const auto config = item->ItemConfig->LocationItem();
    co_await SpendConsumables(item->ItemConfig->CostConsumable());
    _textTokens->SetText(GetTokensText());
    Provider()->MarkShopItemBought(item->Id);
    ChangeStock(config->Uid(), 1).Forget();
    const auto popup = New<GetDecorationPopupModel>();
    popup->LocationItemConfig = config;
    popup->Count = 1;
    ShowElementCommand(popup, true).Execute().Forget();
  }

  // The decoration goes straight into placing; given up, it stays in the stock, bought.
  Task<> PlacingProcess(Ref<RegattaShopItemModel> item, Ref<IRegattaProvider> provider, ConsumableInfo cost) {
    // The shop is hidden before the first wait, so item, provider and cost come in as values, and
    // nothing below reads the popup's model.
    const Ref<RegattaShopPopup> self(this);
    // Taken before the first wait, so the decoration is placed in the context the purchase was
    // made in.
    const auto context = Session::GetContext();
    const auto config = item->ItemConfig->LocationItem();
    const int32_t id = item->Id;
    Hide();
    co_await NextFrame();
    const auto controller = New<MoveLocationItemController>(MoveLocationItemControllerModel{config});
    co_await SpendConsumables(cost);
    // The piece passes through the stock: from 0 it goes to 1 here and back to 0 after placing.
    // When the drag is given up the second step is not reached, and the 1 remains.
    co_await ChangeStock(config->Uid(), 1);
    provider->MarkShopItemBought(id);
    Message::LocationItem::Bought::Publish(config, cost);
    // The drag is bound to the session's token and not the popup's, since the popup is already
    // closing.
    if (!co_await controller->StartDrag().WithToken(Session::Token())) {
      controller->TryDispose();
      co_return;
    }
    // The position is read from the controller, so the controller may be disposed of only after
    // this.
    co_await PlaceLocationItemCommand{context, config, nullptr, controller->AxialPosition(), true}.Execute();
    co_await ChangeStock(config->Uid(), -1);
    controller->TryDispose();
  }

  // Stops the countdowns before the season timer they use is released. The loop goes over the
  // addresses of the four fields so that each field itself is emptied, not a copy.
  Task<> OnDestroyElement() override {
    co_await BaseUiElement::OnDestroyElement();
    _timerEvents.Clear();
    if (_seasonTimer) std::exchange(_seasonTimer, nullptr)->Release();
    for (auto* presenter : {&_tooltipTokens, &_tooltipLeagues, &_tooltipTimer, &_tooltipSeason})
      if (*presenter) std::exchange(*presenter, nullptr)->Dispose();
  }

  Ref<ListTarget> _listTarget;
  Ref<RegattaShopItem> _itemTemplate;
  Ref<TextTarget> _textTokens;
  Ref<TextTarget> _textRegattaTimer;
  Ref<TextTarget> _textSeasonTimer;
  // One sprite per league, league 1 first. Used for the popup's own badge and copied into each
  // row's model.
  std::vector<Ref<Sprite>> _leagues;
  Ref<Image> _iconLeague;
  Ref<TextTarget> _textLeague;
  Ref<Button> _buttonClose;
  Ref<Button> _tokenContainer;
  Ref<Button> _leaguesContainer;
  Ref<Button> _timerContainer;
  Ref<Button> _seasonContainer;

  std::vector<Ref<RegattaShopItemModel>> _models;
  Ref<Timer> _seasonTimer;
  // Borrowed from a regatta's info, so it is not released on destruction.
  Ref<Timer> _timer;
  Ref<RegattaSeasonInfo> _regattaSeasonInfo;
  int32_t _league = 1;
  // Null until the loading in `Initialize` finishes.
  Ref<ItemConsumableConfig> _regattaTokens;
  Ref<LayoutTooltipPresenter> _tooltipTokens;
  Ref<LayoutTooltipPresenter> _tooltipLeagues;
  Ref<LayoutTooltipPresenter> _tooltipTimer;
  Ref<LayoutTooltipPresenter> _tooltipSeason;
  Ref<SpendConsumablePopupModel> _spendConsumablePopupModel;
  Subscriptions _timerEvents;
  // Ids of the goods whose purchase is running.
  BusySet<int32_t> _buying;

  STORED(RegattaShopPopup, BaseUiElement, _listTarget, _itemTemplate, _textTokens, _textRegattaTimer, _textSeasonTimer,
         _leagues, _iconLeague, _textLeague, _buttonClose, _tokenContainer, _leaguesContainer, _timerContainer,
         _seasonContainer);
};

REGISTER_STORED(RegattaShopItem);
REGISTER_STORED(RegattaShopPopup);

}  // namespace Tidewell
