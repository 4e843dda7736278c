/*
 * Fills the tabs of the people panel with player slots: all friends, the friends who hold a gift,
 * and the members of a clan. Each tab builds its slot models through SlotOf, and a click on a slot
 * comes back to the tab, which opens a visit tooltip and holds its presenter until another
 * replaces it or the tab hides. The two friend tabs load their players asynchronously and again at
 * each gift update, and check that they are alive before touching their widgets. The clan tab
 * instead follows its model.
 */
#include "game/social/people/panel/people_tabs.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/network/players/player_commands.h"
#include "game/profile/state/player_id.h"
#include "game/social/account/facebook_service.h"
#include "game/social/clans/clan_icon.h"
#include "game/social/clans/emblem_click.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/clans/people_proxy.h"
#include "game/social/people/bot_state_config.h"
#include "game/social/people/gifts/friends_gift_messages.h"
#include "game/social/people/gifts/friends_location_gift_provider.h"
#include "game/social/people/i_people_service.h"
#include "game/social/people/panel/user_slot.h"
#include "game/social/people/panel/visit_friend_tooltip.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

namespace {

Ref<UserSlotModel> SlotOf(Ref<IPlayer> player, bool giftSticker, Weak<IUiElement> tab,
                          void (*show)(const Ref<IUiElement>&, const std::string&, const Ref<IUiElement>&)) {
  const auto model = New<UserSlotModel>();
  model->User = std::move(player);
  model->GiftStickerEnabled = giftSticker;
  // The handler holds the tab weakly, so that a slot does not keep its tab alive; a click after
  // the tab has gone does nothing.
  model->Clicked = [tab, show](const std::string& id, const Ref<IUiElement>& slot) {
    if (const auto owner = tab.Lock()) show(owner, id, slot);
  };
  return model;
}

// Gives SlotOf a plain function that still knows the tab's type. Tab has to be the type of the
// element that the slot was made for, as the cast relies on it.
template <class Tab>
void ShowTooltipOf(const Ref<IUiElement>& tab, const std::string& id, const Ref<IUiElement>& slot) {
  Cast<Tab>(tab)->ShowVisitTooltip(id, slot);
}

// The tab keeps the tooltip's presenter while it may show, and lets the last one go for a new one.
Task<> ShowVisitTooltipFrom(Ref<IUiElement> tab, std::string userId, Ref<IUiElement> slot,
                            std::function<void(Ref<IUiElementPresenter>)> keep) {
  // Tab, id and slot are held by value: the callers forget this task, and their own references may
  // end before it resumes.
  const auto presenter = co_await ShowVisitFriendTooltipCommand(userId, slot, tab->GetSceneObject()).Execute();
  keep(presenter);
}

void Keep(Ref<IUiElementPresenter>& held, Ref<IUiElementPresenter> presenter) {
  // The new presenter is in place before the last one is disposed, so code that runs during the
  // disposal does not find the old one in the field. Passing null only lets the held one go.
  if (const auto last = std::exchange(held, std::move(presenter))) last->Dispose();
}

}  // namespace

// The clan and its members are set by separate calls, and each updates the model. An update that
// comes while the members are still empty leaves the slots as they are.
void NeighborsTabModel::SetNeighborhoodModel(Ref<Tidewell::NeighborhoodModel> model) {
  _neighborhoodModel = std::move(model);
  UpdateModel();
}

void NeighborsTabModel::SetNeighborhoodMembers(std::vector<Ref<IPlayer>> members) {
  _neighborhoodMembers = std::move(members);
  UpdateModel();
}

Task<> FriendsTab::OnCreateElement() {
  // Subscribed before the first build, so that a gift update that comes during it starts another.
  _disposable = Message::FriendsGift::FriendsGiftUpdated::Subscribe(this, &FriendsTab::UpdateContent);
  UpdateContent();
  return BaseUiElement::OnCreateElement();
}

void FriendsTab::OnHide() {
  BaseUiElement::OnHide();
  _disposable = {};
  Keep(_tooltip, nullptr);
}

void FriendsTab::UpdateContent() { Rebuild().Forget(); }

Task<> FriendsTab::Rebuild() {
  co_await Global::Config::LoadBotStateConfig();
  _facebookService = Session::Service::Get<IFacebookService>();
  const std::vector<std::string> friends = co_await LoadFacebookFriendsCommand(Token()).Execute();
  if (!IsAlive()) co_return;

  // The bot goes ahead of the friends, and without friends it is the only id.
  std::vector<std::string> ids = {BotStateConfig::BotStateId};
  ids.insert(ids.end(), friends.begin(), friends.end());
  _peopleManager = Session::Service::TryGet<IPeopleService>();
  std::vector<Ref<UserSlotModel>> models;
  // Without the people service no player gets a slot, and just the invite slots below remain.
  // GetPlayer answers at once, so a slot may be given a record that is still loading.
  if (_peopleManager)
    for (const std::string& id : ids)
      models.push_back(SlotOf(_peopleManager->GetPlayer(id), true, Weak<IUiElement>(Ref<IUiElement>(this)),
                              &ShowTooltipOf<FriendsTab>));
  // Fills the list up to the minimum: 3 players and a minimum of 8 give 5 invite slots, which
  // share one model. A negative minimum counts as 0, and a longer list is not cut.
  if (const size_t least = static_cast<size_t>(std::max(_minSlotsNumber, 0)); models.size() < least) {
    const auto invite = UserSlotExtensions::CreateInviteModel(_userSlot);
    models.resize(least, invite);
  }
  _iconsTarget->SetData(_userSlot, models);
}

void FriendsTab::ShowVisitTooltip(const std::string& userId, const Ref<IUiElement>& slot) {
  ShowVisitTooltipFrom(Ref<IUiElement>(this), userId, slot,
                       Bind(this, [this](Ref<IUiElementPresenter> presenter) { Keep(_tooltip, std::move(presenter)); }))
      .Forget();
}

Task<> HelpTab::OnCreateElement() {
  _disposable = Message::FriendsGift::FriendsGiftUpdated::Subscribe(this, [this] { UpdateContent().Forget(); });
  UpdateContent().Forget();
  return BaseUiElement::OnCreateElement();
}

void HelpTab::OnHide() {
  BaseUiElement::OnHide();
  _disposable = {};
  Keep(_tooltip, nullptr);
}

void NeighborsTab::OnHide() {
  BaseUiElement::OnHide();
  Keep(_tooltip, nullptr);
}

// Reads the stored gift owners anew at each update, so a friend whose gift has been collected
// drops out here while FriendsTab still lists them.
Task<> HelpTab::UpdateContent() {
  const std::vector<std::string> ids = co_await GetPlayersWithGiftCommand().Execute();
  if (!IsAlive()) co_return;
  _emptyText->SetActive(ids.empty());
  if (ids.empty()) {
    // The slots of collected gifts go with them, so that none still leads to a visit.
    _iconsTarget->SetData(_userSlot, std::vector<Ref<UserSlotModel>>{});
    co_return;
  }
  const std::vector<Ref<IPlayer>> players = co_await GetPlayersCommand(ids).Execute();
  // Loading the players is a second wait, during which the tab may go, so the check above no
  // longer covers what follows.
  if (!IsAlive()) co_return;
  std::vector<Ref<UserSlotModel>> models;
  for (const Ref<IPlayer>& player : players)
    models.push_back(SlotOf(player, true, Weak<IUiElement>(Ref<IUiElement>(this)), &ShowTooltipOf<HelpTab>));
  _iconsTarget->SetData(_userSlot, models);
}

void HelpTab::ShowVisitTooltip(const std::string& userId, const Ref<IUiElement>& slot) {
  ShowVisitTooltipFrom(Ref<IUiElement>(this), userId, slot,
                       Bind(this, [this](Ref<IUiElementPresenter> presenter) { Keep(_tooltip, std::move(presenter)); }))
      .Forget();
}

Task<> NeighborsTab::OnCreateElement() {
  // The button is optional. OnEmblemClick is subscribed only when there is one, and so uses it
  // without a check.
  if (_clanButton) EngineEvents() += _clanButton->OnClick.Subscribe(this, &NeighborsTab::OnEmblemClick);
  return BaseUiElement::OnCreateElement();
}

// The clan's emblem opens the clan's own popup, as the clan house does.
void NeighborsTab::OnEmblemClick() const {
  // The conditional yields a temporary, which the const reference keeps alive through the whole
  // statement; without a model it is null and nothing opens.
  if (const auto& clan = Model() ? Model()->NeighborhoodModel() : nullptr)
    OpenClanOfEmblem(clan->Id(), false, _clanButton->Owner()->Position());
}

void NeighborsTab::OnModelUpdated() {
  BaseUiElement::OnModelUpdated();
  if (!Model()) return;
  if (const auto& clan = Model()->NeighborhoodModel(); clan && _clanIcon) _clanIcon->SetLogo(clan->LogoCode());
  UpdateNeighborhoodMembers(Model()->NeighborhoodMembers());
}

void NeighborsTab::UpdateNeighborhoodMembers(const std::vector<Ref<IPlayer>>& members) {
  // An empty list changes nothing, neither the slots nor the notice for an empty clan.
  if (members.empty() || !IsAlive() || !Model() || !Model()->PeopleProxy) return;
  const PlayerId self = Model()->PeopleProxy->GetPlayerId();
  std::vector<Ref<UserSlotModel>> models;
  // The player's own record gets no slot, nor does a null one.
  for (const Ref<IPlayer>& member : members)
    if (member && !self.Equals(member))
      models.push_back(SlotOf(member, false, Weak<IUiElement>(Ref<IUiElement>(this)), &ShowTooltipOf<NeighborsTab>));
  _iconsTarget->SetData(_userSlot, models);
  // Judged by the slots, not by the members: a clan with the player alone has one member but no
  // slot, and shows the notice.
  _neighborhoodIsEmpty->SetActive(models.empty());
}

void NeighborsTab::ShowVisitTooltip(const std::string& userId, const Ref<IUiElement>& slot) {
  ShowVisitTooltipFrom(Ref<IUiElement>(this), userId, slot,
                       Bind(this, [this](Ref<IUiElementPresenter> presenter) { Keep(_tooltip, std::move(presenter)); }))
      .Forget();
}

void InviteIcon::OnShow() {
  EngineEvents() += _button->OnClick.Subscribe([] { Log::Warning("Not implemented yet."); });
}

void NeighborIcon::OnShow() {
  _nameLabel->SetText(Model()->Name);
  _level->SetText(Format("{}", Model()->Level));
  EngineEvents() += _button->OnClick.Subscribe([] { Log::Warning("Not implemented yet."); });
}

REGISTER_STORED(FriendsTab);
REGISTER_STORED(HelpTab);
REGISTER_STORED(NeighborsTab);
REGISTER_STORED(InviteIcon);
REGISTER_STORED(NeighborIcon);

}  // namespace Tidewell
