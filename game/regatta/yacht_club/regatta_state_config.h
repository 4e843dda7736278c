#pragma once

#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/regatta/ui/yacht_club_view.h"

namespace Tidewell {

// The yacht club once built: the town's anchor of the regatta.
class RegattaStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  const AssetReference& ClickClip() const { return _clickClip; }

protected:
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_clickClip, _regattaShopViewReference}); }

private:
  AssetReference _clickClip;
  AssetReference _regattaShopViewReference;  // Preloaded only: the view makes the kiosk from its own reference.

  STORED(RegattaStateConfig, BaseStateConfig, _clickClip, _regattaShopViewReference);
};

// Entering it starts the regatta in its idle state; a tap on the club opens what fits the regatta, a tap on the kiosk
// the season shop.
class RegattaState final : public BaseState<RegattaStateConfig, YachtClubView> {
private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;
  void OnClubClick();
  void OnShopClick();

  Ref<ClickableView> _regattaShopView;
  Subscription _clubClicks;
  Subscription _shopClicks;
};

}  // namespace Tidewell
