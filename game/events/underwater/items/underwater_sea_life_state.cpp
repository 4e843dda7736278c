/*
 * Runs a creature that asks for one consumable, takes it as payment and then leaves the map. On
 * entry the request is picked once, written into the item's data, read back and shown through two
 * bubbles: a resident one with the icon, and a feed one with the counts, which a tap opens in
 * place of the first. The feed bubble's OK leads through OkClick to TryFeed, which reads the
 * request afresh, spends, drops the rewards and exits. OnEnter and TryFeed wait along the way, so
 * both check afterwards that the state is still entered.
 */
#include "game/events/underwater/items/underwater_sea_life_state.h"

#include <charconv>

#include "game/core/collections/random_picks.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/clouds_messages.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/action_bubbles.h"
#include "game/ui/bubbles/bubble_presenters.h"

namespace Tidewell {

REGISTER_STORED(UnderwaterSeaLifeStateConfig);

Ref<IState> UnderwaterSeaLifeStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<UnderwaterSeaLifeState>(model, item);
}

// Null entries and requests without a consumable config are skipped, so SetConsumableData can use
// the config of whatever it picks without a check. The limit is inclusive: at level 5, consumables
// of levels 3 and 5 stay and one of level 6 drops out.
std::vector<Ref<ItemConsumableAttachment>> UnderwaterSeaLifeStateConfig::GetRequestConsumablesByLevel(int level) const {
  std::vector<Ref<ItemConsumableAttachment>> allowed;
  for (const auto& request : _requestAttachments) {
    const auto config = request ? request->GetItemConsumableConfig() : nullptr;
    if (config && config->Level() <= level) allowed.push_back(request);
  }
  return allowed;
}

std::vector<AssetUid> UnderwaterSeaLifeStateConfig::GetConfigAssets() const {
  return SetAssets({_residentBubblePrefabReference, _feedBubblePrefabReference, _removeClip, _clickClip});
}

Task<> UnderwaterSeaLifeState::OnEnter() {
  // The request is chosen and written at once; only its save is waited for.
  InitializeData().Forget();
  _locationLogicProvider = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());

  _request = co_await GetConsumableInfo();
  // The state may have been left during the wait; going on would build bubbles and subscriptions
  // after OnExit had already done its disposing.
  if (!IsEntered()) co_return;

  const auto feed = NewBubbleModel<FeedBubbleModel>(_view, PivotType::Top);
  // The count held is read whenever the bubble draws, so that what the player has just bought shows.
  feed->Data = Bind(this, [this] {
    const auto& [config, held, required] = _request;
    return FeedBubbleModel::Food{config, config ? ConsumableUtility::GetConsumableCount(config->Uid()) : held,
                                 required};
  });
  feed->ClickAction = Bind(this, &UnderwaterSeaLifeState::OkClick);
  feed->OnShow = Bind(this, [this] {
    if (_residentBubblePresenter) _residentBubblePresenter->HideTarget();
  });
  // The feed bubble may still count as shown while it hides.
  feed->OnHide = Bind(this, [this] { UpdateResidentBubble(true); });
  const auto feedPresenter = New<BaseCustomizableBubblePresenter>(feed, Config().FeedBubblePrefabReference());
  feedPresenter->HideOnWorldTargetClick = [] { return true; };
  feedPresenter->HideOnGameObjectTargetClick = [] { return true; };
  _feedBubblePresenter = feedPresenter;

  const auto resident = NewBubbleModel<ResidentBubbleModel>(_view, PivotType::Top);
  resident->Data = Bind(this, [this] {
    const auto& config = std::get<0>(_request);
    return config ? config->Icon() : nullptr;
  });
  resident->ClickAction = Bind(this, &UnderwaterSeaLifeState::OnClick);
  _residentBubblePresenter = New<BaseCustomizableBubblePresenter>(resident, Config().ResidentBubblePrefabReference());
  UpdateResidentBubble();

  CompositeDisposable += _view->ClickEvent().Subscribe(this, &UnderwaterSeaLifeState::OnClick);
  CompositeDisposable += Message::Clouds::Update::Subscribe(this, [this] { UpdateResidentBubble(); });
}

void UnderwaterSeaLifeState::OnExit() {
  DisposeAll(_feedBubblePresenter, _residentBubblePresenter);
  _locationLogicProvider = nullptr;
}

// Data that is already a non-empty object is left alone, so a creature keeps its request across
// later entries and level changes. If no request could be picked, the data stays without one and
// the next entry tries again.
Task<> UnderwaterSeaLifeState::InitializeData() {
  const Ref<ILocationItemModel> model = Model();
  if (model->Data().IsObject() && model->Data().Size() > 0) co_return;
  if (!GetConsumableData()) SetConsumableData();
  co_await StoreLocationItemModel(model);
}

void UnderwaterSeaLifeState::SetConsumableData() {
  const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
  const int level = levels ? levels->LevelCount() : 1;
  const auto allowed = Config().GetRequestConsumablesByLevel(level);
  // Content is expected to have a request for every level the creature lives at; without one it asks nothing.
  if (allowed.empty())
    return Log::Error("[UnderwaterSeaLifeState] no request allowed at level " + std::to_string(level));
  const auto& request = allowed[RandomIndex(allowed.size())];
  // Builds {state id: {"req": {uid: count}}}, the nesting that GetConsumableData walks. The two
  // must change together, or stored requests can no longer be read.
  Json counts = Json::Object();
  counts.Set(request->GetItemConsumableConfig()->Uid(), request->Count());
  Json state = Json::Object();
  state.Set(STATE_REQ_JSON_FIELD_NAME, std::move(counts));
  Json data = Json::Object();
  data.Set(StateId(), std::move(state));
  // This replaces the whole data instead of merging into it. InitializeData only lets it happen
  // when the data is empty or not an object.
  Model()->Data() = std::move(data);
}

std::optional<std::pair<std::string, std::string>> UnderwaterSeaLifeState::GetConsumableData() const {
  const Json* state = std::as_const(Model()->Data()).Find(StateId());
  const Json* request = state && state->IsObject() ? state->Find(STATE_REQ_JSON_FIELD_NAME) : nullptr;
  // Only the first member counts, as only one is ever written. The count may be stored as a string
  // or a number and leaves here as text, for GetConsumableInfo to parse.
  if (!request || !request->IsObject() || request->Members().empty()) return std::nullopt;
  const auto& [uid, count] = request->Members().front();
  return std::pair{std::string(uid), count.IsString() ? count.String() : count.ToText()};
}

Task<UnderwaterSeaLifeState::RequestView> UnderwaterSeaLifeState::GetConsumableInfo() {
  const auto data = GetConsumableData();
  if (!data) co_return RequestView{};
  int required = 0;
  const auto& text = data->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), required);
  // The whole text must be a number: "12" gives 12, while "12x" stops before the x and an empty
  // text fails, and both yield the empty view. Zero and negative counts pass here and are turned
  // away in TryFeed.
  if (error != std::errc() || end != text.data() + text.size()) co_return RequestView{};
  const auto config = co_await ConsumableUtility::TryGetConsumableConfigByUid(data->first);
  if (!config) co_return RequestView{};
  co_return RequestView{config, ConsumableUtility::GetConsumableCount(data->first), required};
}

void UnderwaterSeaLifeState::UpdateResidentBubble(bool feedBubbleHidden) {
  if (!_residentBubblePresenter) return;
  const auto item = Parent();
  const bool feeding = !feedBubbleHidden && _feedBubblePresenter && _feedBubblePresenter->IsVisible();
  if (item && IsUsable(*item) && !feeding)
    _residentBubblePresenter->ShowTarget();
  else
    _residentBubblePresenter->HideTarget();
}

void UnderwaterSeaLifeState::OnClick() {
  if (_feedBubblePresenter) _feedBubblePresenter->ShowTarget();
}

void UnderwaterSeaLifeState::OkClick() {
  // Hiding the feed bubble leads to its OnHide, which brings the resident bubble back if the item
  // is usable, so after a cancelled spend the creature can be tapped again.
  if (_feedBubblePresenter) _feedBubblePresenter->HideTarget();
  TryFeed().Forget();
}

Task<> UnderwaterSeaLifeState::TryFeed() {
  const auto [config, owned, required] = co_await GetConsumableInfo();
  // An unreadable request cannot be fed.
  if (!config || required < 1 || !IsEntered()) co_return;
  // The count held is not compared with the count required here; a cancelled result simply ends
  // the feeding and leaves the creature in place.
  const bool cancelled = co_await WasCancelled(SpendConsumablesCommand{
      .ConsumableUid = config->Uid(),
      .ConsumableCount = required,
      .SpendReason = "resources",
      .SpendObjectName = Model()->Uid(),
      .StillWanted = Bind(
          this, [this] { return IsEntered(); })}.Execute());
  if (cancelled || !IsEntered()) co_return;

  if (!_locationLogicProvider || !_locationLogicProvider->CharacterModule())
    co_return Log::Error("[ExpeditionDestroyableState.Destroy] No character module!");

  // With an exit point set, the state only drops its rewards and exits. Without one it removes the
  // item itself, and the bubbles go first because they are attached to the view about to be
  // destroyed.
  if (!HasExitStatePoint()) {
    DisposeAll(_feedBubblePresenter, _residentBubblePresenter);
    // The callback carries its own copies of the clip, context and item and never touches the
    // state, so it does not depend on the state still being entered when it runs.
    _view->TriggerDestroy([clip = Config().RemoveClip(), context = GetContext(), item = Parent()] {
      PlaySound(clip);
      if (item) RemoveLocationItemCommand{context, {item}}.Execute().Forget();
    });
  }
  DropConsumables();
  InvokeExit(UnderwaterSeaLifeExitPoint::Destroyed);
}

void UnderwaterSeaLifeState::DropConsumables() {
  // The exchange sets the flag and returns its former value, so the first call goes on and later
  // ones return. The flag is set even when there is nothing to drop.
  if (std::exchange(_consumablesDroped, true)) return;
  if (Config().DropAttachments()) ProcessAttachments(Config().DropAttachments(), "destroy");
}

}  // namespace Tidewell
