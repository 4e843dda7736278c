#include "game/regatta/ui/regatta_commands.h"

#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/states/state.h"
#include "game/profile/service/i_profile_service.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_models.h"
#include "game/regatta/regatta_extension.h"
#include "game/regatta/regatta_messages.h"
#include "game/regatta/ui/regatta_popup_models.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {
namespace {

Task<> Show(Ref<IUiElementModel> model, AssetReference view) {
  co_await ShowElementCommand(std::move(model), true, std::move(view)).Execute();
}

void PublishEvent(const char* name) { Message::Other::Event::Publish(std::string(name)); }

// The regatta whose season shop the lesson has pointed at in this session.
Weak<IRegattaProvider>& ShopLessonGiven() {
  static Weak<IRegattaProvider> given;
  return given;
}

}  // namespace

Ref<IRegattaProvider> TownRegatta() { return Session::Provider::TryGet<IRegattaProvider>(); }

Task<bool> ShowRegattaTutorialCommand::Execute(this ShowRegattaTutorialCommand self) {
  // The lessons are the own town's: a popup that closes as the town is left teaches nothing, also while the town still
  // stands behind the load of the next place.
  const auto provider = TownRegatta();
  if (!provider || !LocationUtility::IsInTown()) co_return false;
  const auto clans = Session::Service::TryGet<INeighborhoodService>();
  const auto clan = clans ? clans->GetNeighborhoodModel() : nullptr;
  if (!clan || clan->Id() == 0) {
    PublishEvent("regatta_neigborhood_tutorial");
    co_return true;
  }
  if (provider->RegattaState() == RegattaStateType::Disabled) {
    PublishEvent("regatta_yachtclub_tutorial");
    co_return true;
  }
  const auto model = ProfileServiceUtility::GetModel<IRegattaModel>();
  if (self.WithShop && !model->SeasonShopSeen() && !model->SeasonRegattaSeen()) {
    ShopLessonGiven() = provider;
    PublishEvent("regatta_shop_tutorial");
    co_return true;
  }
  co_return false;
}

Task<> ShowRegattaAutoCommand::Execute(this ShowRegattaAutoCommand self) {
  const auto provider = TownRegatta();
  if (!provider) co_return;
  // Right after loading, or as a race starts, the idle state is still asking whether the clan races: its answer
  // decides between the race and the next one's countdown.
  if (provider->RegattaState() == RegattaStateType::Idle) co_await provider->WhenStateSettled();
  // A player who has left the town meanwhile, for a friend's farm or an island, is shown nothing of it there.
  if (TownRegatta() != provider) co_return;
  // "To the race" of a popup that announced it: with no race to sail now, only the lesson of what the player lacks.
  if (self.ToTheRace && provider->RegattaState() != RegattaStateType::Active) {
    co_await ShowRegattaTutorialCommand().Execute();
    co_return;
  }
  // Between races the countdown opens, and the lessons wait for it to close: what they say, and the clan house or the
  // kiosk they lead to, would otherwise lie hidden under it.
  if (const auto state = provider->RegattaState();
      state == RegattaStateType::Idle || state == RegattaStateType::Inactive) {
    if (provider->GetRegattaStatusCode() == RegattaStatusCode::FailedUnknown) {
      co_await provider->GetRegattaStatus();
      if (TownRegatta() != provider) co_return;
      if (provider->GetRegattaStatusCode() == RegattaStatusCode::FailedUnknown) {
        co_await ShowRegattaTutorialCommand().Execute();
        co_return;
      }
      co_return co_await ShowRegattaAutoCommand{self}.Execute();
    }
    co_return co_await RegattaNewSeasonPopupCommand{provider->FindNextRegattaInfo()}.Execute();
  }
  // Without a yacht club the countdown says what the player lacks and which race he can still sail, the one under
  // way or the next; the lessons that lead to the clan house or the club wait for it to close.
  if (provider->RegattaState() == RegattaStateType::Disabled) {
    const auto current = provider->FindCurrentRegattaInfo();
    const bool next = !current || RegattaExtension::SitsOutRegatta(*provider);
    co_return co_await RegattaNewSeasonPopupCommand{next ? provider->FindNextRegattaInfo() : current}.Execute();
  }
  // The shop's lesson points at a kiosk that the player may not reach: a second ask in the session finds the race.
  const bool shopLessonDue = !self.ToTheRace && ShopLessonGiven().Lock() != provider;
  const bool tutorial = co_await ShowRegattaTutorialCommand{.WithShop = shopLessonDue}.Execute();
  switch (provider->RegattaState()) {
    case RegattaStateType::Active:
      if (provider->NeedShowStartPopup() && !self.ToTheRace)
        co_return co_await RegattaNewSeasonPopupCommand{provider->GetCurrentRegattaInfo()}.Execute();
      if (tutorial) co_return;
      // An overdue regatta's rewards are handed out by the regatta itself, in one popup.
      if (provider->IsExpiredForTakeRewards() &&
          (provider->HasUnTakenRegattaRewards() || provider->HasUnTakenCheckPointsRewards()))
        co_return;
      co_return co_await ShowRegattaShipPopupCommand().Execute();
    case RegattaStateType::Idle:
    case RegattaStateType::Inactive:
    case RegattaStateType::Disabled:
      co_return;
  }
}

Task<> ShowRegattaShipPopupCommand::Execute(this ShowRegattaShipPopupCommand) {
  const auto provider = TownRegatta();
  if (!provider) co_return;
  const auto info = provider->GetCurrentRegattaInfo();
  if (info && !info->CheckPoints().empty()) {
    const auto model = New<RegattaPopupModel>();
    model->RegattaProvider = provider;
    model->NeighborhoodService = Session::Service::Get<INeighborhoodService>();
    co_return co_await Show(model, provider->AssetsConfig()->RegattaShipPopup());
  }
  const auto items = Session::Provider::TryGet<ILocationItemsProvider>();
  if (!items) co_return;
  const auto clubs = items->TryGetLocationItems(REGATTA_HOUSE_ID);
  if (clubs.empty() || !clubs.front() || !clubs.front()->ActiveState()) co_return;
  co_await ShowFlyingTextCommand(clubs.front()->ActiveState()->View(), "notification.quest_daily_gift_boat", true, {})
      .Execute();
}

Task<> ShowRegattaTabsPopupCommand::Execute(this ShowRegattaTabsPopupCommand self) {
  const auto provider = TownRegatta();
  if (!provider) co_return;
  const auto model = New<RegattaTabsPopupModel>();
  model->RegattaProvider = provider;
  model->State = self._state;
  model->ShipModel = self._shipModel;
  model->NewLeague = self._newLeague;
  model->PlayRegattaEndAnimations = self._playRegattaEndAnimations;
  model->OnHide = self._hideAction;
  co_await Show(model, provider->AssetsConfig()->RegattaTabsPopup());
}

Action OpenTheRaceAction() {
  return [] {
    ShowRegattaAutoCommand{.ToTheRace = true}.Execute().Forget();
    Message::Regatta::Created::Publish();
  };
}

Task<> RegattaNewSeasonPopupCommand::Execute(this RegattaNewSeasonPopupCommand self) {
  const auto provider = TownRegatta();
  if (!provider) co_return;
  const auto model = New<RegattaNewSeasonPopupModel>();
  model->RegattaStateType = provider->RegattaState();
  model->RegattaSeasonInfo = self._seasonInfo;
  model->RacesFromNextRegatta = RegattaExtension::RacesFromNextRegatta(*provider);
  const auto clans = Session::Service::TryGet<INeighborhoodService>();
  const auto clan = clans ? clans->GetNeighborhoodModel() : nullptr;
  model->NeedsClan = !clan || clan->Id() == 0;
  model->NeedsYachtClub = provider->RegattaState() == RegattaStateType::Disabled;
  model->StartPopupShownAction = [provider] { provider->StartPopupShown().Forget(); };
  model->OnClicked = OpenTheRaceAction();
  co_await Show(model, provider->AssetsConfig()->RegattaNewSeasonPopup());
}

}  // namespace Tidewell
