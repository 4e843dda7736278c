#include <algorithm>

#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

// One parrot of a house: it comes out, and starts its loop, once the player holds its bird.
class ParrotAnimation final : public Component {
public:
  const std::string& DependentConsumableUid() const { return _dependentConsumableUid; }
  bool IsOut() const { return Owner()->IsActiveSelf(); }
  void ComeOut() const { Owner()->SetActive(true); }

private:
  std::string _dependentConsumableUid;

  STORED(ParrotAnimation, Component, _dependentConsumableUid);
};

// A house whose parrots stay switched off until they come out; none goes back in.
class ParrotHouseView final : public ClickableView {
public:
  void Setup() {
    for (const auto& parrot : _parrotViews)
      if (parrot && ConsumableUtility::GetConsumableCount(parrot->DependentConsumableUid()) > 0)
        ActivateParrot(parrot->DependentConsumableUid());
  }

  void ActivateParrot(const std::string& uid) {
    const auto found = std::ranges::find_if(_parrotViews, [&](const Ref<ParrotAnimation>& parrot) {
      return parrot && parrot->DependentConsumableUid() == uid;
    });
    if (found == _parrotViews.end()) return Log::Error("ParrotAnimation by uid could not found");
    (*found)->ComeOut();
  }

  bool CheckAllParrotsActive() const {
    return std::ranges::all_of(_parrotViews,
                               [](const Ref<ParrotAnimation>& parrot) { return parrot && parrot->IsOut(); });
  }

private:
  std::vector<Ref<ParrotAnimation>> _parrotViews;

  STORED(ParrotHouseView, ClickableView, _parrotViews);
};

enum class ParrotHouseExitPoints { Full };

// A house that fills with parrots as their birds come to the player, and moves on once all are in.
class ParrotHouseStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_clickClip}); }

  const std::vector<std::string>& TargetUids() const { return _targetUids; }

private:
  std::vector<std::string> _targetUids;
  AssetReference _clickClip;

  STORED(ParrotHouseStateConfig, BaseStateConfig, _targetUids, _clickClip);
};

class ParrotHouseState final : public BaseState<ParrotHouseStateConfig, ParrotHouseView> {
  Task<> OnEnter() override {
    _view->Setup();
    CompositeDisposable += Message::Other::UpdateConsumables::Subscribe(this, &ParrotHouseState::OnConsumables);
    return {};
  }

  // Any change of a bird brings its parrot out, a loss too.
  void OnConsumables(const Message::Other::UpdateConsumables& update) {
    for (const auto& change : update.Consumables)
      if (change.Config && Contains(Config().TargetUids(), change.Config->Uid()))
        _view->ActivateParrot(change.Config->Uid());
    // Once: the state stays entered until its next one is ready, and the reward's coins are a change too.
    if (_view->CheckAllParrotsActive() && !std::exchange(_isFull, true)) InvokeExit(ParrotHouseExitPoints::Full);
  }

  bool _isFull = false;
};

REGISTER_STORED(ParrotAnimation);
REGISTER_STORED(ParrotHouseView);
REGISTER_STORED(ParrotHouseStateConfig);

Ref<IState> ParrotHouseStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<ParrotHouseState>(model, item);
}

}  // namespace Tidewell
