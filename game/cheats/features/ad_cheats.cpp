/*
 * Tools for testing ads: setting the seen count, forcing or disabling promotions, and loading or
 * showing ads directly. The promotion cheats talk to the ad provider, while the load and show
 * cheats go straight to the ad network's provider, past the promotion logic. Either provider may
 * be absent, and the cheats then do nothing, log an error or show the ads as disabled. Loading and
 * showing are separate presses: the show cheats don't load by themselves, they only check whether
 * an ad is ready.
 */
#include <algorithm>
#include <limits>

#include "base/text/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/loop/waits.h"
#include "game/analytics/advertising/ad_placement_type.h"
#include "game/analytics/advertising/ad_provider.h"
#include "game/analytics/advertising/ad_type.h"
#include "game/analytics/advertising/app_lovin_service_provider.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/energy/cafeteria/energy_factory_module.h"
#include "game/network/commands/reload_game_command.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/ad_state_model.h"
#include "game/profile/state/state_model.h"
#include "game/services/cheats/cheats.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {
namespace {

constexpr char Source[] = "cheat";

// May return null, as may the function below; the callers here test the result before using it.
// Both look the provider up on each call instead of keeping it.
Ref<IAdProvider> AdProvider() { return Session::Provider::TryGet<IAdProvider>(); }
Ref<IAppLovinServiceProvider> AdNetwork() { return Session::Provider::TryGet<IAppLovinServiceProvider>(); }

}  // namespace

class AdStatePopupModel final : public BaseUiElementModel {};

// Sets the count of every ad the player has seen, then reloads so that the ads start again from it.
class AdStatePopup final : public BaseUiElement<AdStatePopupModel> {
  void OnShow() override {
    EngineEvents() += _setButton->OnClick.Subscribe(this, [this] { SetCount().Forget(); });
  }

  Task<> SetCount() {
    const auto typed = ParseInteger(_adShowedCount->Text());
    // The text is parsed as a wider integer and refused if it doesn't fit 32 bits, so the cast
    // below can't change it: 3000000000 or plain text closes the popup and changes nothing.
    if (!typed || *typed < std::numeric_limits<int32_t>::min() || *typed > std::numeric_limits<int32_t>::max()) {
      Hide();
      co_return;
    }
    // Negative counts are accepted but become zero: -5 gives 0, while 12 stays 12.
    const int count = static_cast<int>(std::max<int64_t>(*typed, 0));
    const auto adState = ProfileServiceUtility::GetModel<IStateModel>()->AdStateModel();
    adState->AllShowedCount = count;
    // Hidden before the first wait, so the button can't be pressed again while the update and the
    // delay run. From here on the coroutine uses only its local adState.
    Hide();
    co_await UpdateModelCommand<IStateModel>([adState](const Ref<IStateModel>& state) {
      state->SetAdStateModel(adState);
    }).Execute();
    // The reload starts only after the update has ended and five more seconds have passed.
    co_await Delay(Seconds{5});
    co_await ReloadGameCommand().Execute();
  }

  int32_t _targetAdShowedCount = 0;
  Ref<InputField> _adShowedCount;
  Ref<Button> _setButton;

  STORED(AdStatePopup, BaseUiElement, _targetAdShowedCount, _adShowedCount, _setButton);
};

class ShowAdStatePopupCheat final : public BaseCheat {
  void Use() override { ShowElementCommand(New<AdStatePopupModel>(), true).Execute().Forget(); }

  STORED(ShowAdStatePopupCheat, BaseCheat);
};

// Starts the promotion of one placement now, whatever its counters say. The cafeteria's gets the ingredients of its
// orders first, so that there is something to cook.
class ForceStartPromotional final : public BaseCheat {
  void Use() override { AsyncUse().Forget(); }

  // Inactive without an ad provider, and also while the ads are switched off by
  // DisablePromotionalsCheat.
  bool IsActive() const override {
    const auto ads = AdProvider();
    return ads && !ads->IsAdDisabledByCheat();
  }

  Task<> AsyncUse() const {
    HideLastPopupCommand().Execute().Forget();
    // Copied before the wait below, so nothing after it has to read the cheat's own field.
    const AdPlacementType placement = _adPlacement;
    if (placement == AdPlacementType::Cafeteria) co_await AddCafeteriaResources();
    if (const auto ads = AdProvider()) ads->ForceStartPromotionByPlacement(placement);
  }

  static Task<> AddCafeteriaResources() {
    const auto energy = Session::Provider::TryGet<IEnergyProvider>();
    // Without an energy provider or a factory module there are no orders to read, and the
    // promotion is still started by the caller.
    if (!energy || !energy->GetEnergyFactoryModule()) co_return;
    const EnergyFactoryOrders orders = co_await energy->GetEnergyFactoryModule()->GetOrders();
    std::vector<ConsumableAmount> ingredients;
    for (const Ref<IEnergyFactoryOrderModel>& order : orders)
      if (order && order->IngredientConfig)
        ingredients.push_back({order->IngredientConfig, order->Data.IngredientCount});
    if (ingredients.empty()) co_return;
    AddConsumablesCommand{.Consumables = std::move(ingredients), .SourceActionName = Source}.Execute().Forget();
  }

  AdPlacementType _adPlacement = AdPlacementType::TownShortOffer;

  STORED(ForceStartPromotional, BaseCheat, _adPlacement);
};

// Switches every ad off, or on again; its label says which.
class DisablePromotionalsCheat final : public BaseCheat {
  std::string Name() const override {
    const auto ads = AdProvider();
    // A missing provider counts as disabled, which agrees with IsActive() of the force-start
    // cheat. The label reads like "Ads(True)" when the ads are off, so True means disabled, not
    // running.
    const bool disabled = !ads || ads->IsAdDisabledByCheat();
    return _name + "(" + (disabled ? "True" : "False") + ")";
  }

  void Use() override {
    if (const auto ads = AdProvider()) ads->SwitchEnableDisableAd();
    // The popup is closed even when there was no provider to switch.
    HideLastPopupCommand().Execute().Forget();
  }

  STORED(DisablePromotionalsCheat, BaseCheat);
};

class MaxLoadRewardedAdsCommand final : public BaseCheat {
  void Use() override {
    if (const auto network = AdNetwork()) network->LoadAd(AdType::Rewarded, 0).Forget();
  }

  STORED(MaxLoadRewardedAdsCommand, BaseCheat);
};

class MaxLoadInterstitialAdsCommand final : public BaseCheat {
  void Use() override {
    if (const auto network = AdNetwork()) network->LoadAd(AdType::Interstitial, 0).Forget();
  }

  STORED(MaxLoadInterstitialAdsCommand, BaseCheat);
};

class MaxShowLoadedRewardedAdsCommand final : public BaseCheat {
  void Use() override {
    const auto network = AdNetwork();
    // Showing needs both a provider and a loaded ad. If either is lacking, the same error is
    // logged, so that line alone doesn't tell which one it was.
    if (network && network->IsAdReady(AdType::Rewarded))
      network->ShowAd(AdType::Rewarded, "");
    else
      Log::Error("Ads: Rewarded ads do not ready", LogTag::Default);
  }

  STORED(MaxShowLoadedRewardedAdsCommand, BaseCheat);
};

class MaxShowLoadedInterstitialAdsCommand final : public BaseCheat {
  void Use() override {
    const auto network = AdNetwork();
    if (network && network->IsAdReady(AdType::Interstitial))
      network->ShowAd(AdType::Interstitial, "");
    else
      Log::Error("Ads: Interstitial ads do not ready", LogTag::Default);
  }

  STORED(MaxShowLoadedInterstitialAdsCommand, BaseCheat);
};

REGISTER_STORED(AdStatePopup);
REGISTER_STORED(ShowAdStatePopupCheat);
REGISTER_STORED(ForceStartPromotional);
REGISTER_STORED(DisablePromotionalsCheat);
REGISTER_STORED(MaxLoadRewardedAdsCommand);
REGISTER_STORED(MaxLoadInterstitialAdsCommand);
REGISTER_STORED(MaxShowLoadedRewardedAdsCommand);
REGISTER_STORED(MaxShowLoadedInterstitialAdsCommand);

}  // namespace Tidewell
