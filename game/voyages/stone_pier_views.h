#pragma once

#include "base/async/cancellation.h"
#include "engine/scene/component.h"
#include "game/location_items/views/clickable_view.h"
#include "game/services/audio/audio_data.h"

namespace Tidewell {

class ExpeditionController;
class SkeletonAnimation;

// One paper on the stone pier, for one offered box: ticked once the box is loaded.
class StonePierViewPaper final : public Component {
public:
  void Setup(bool isVisible, bool isChecked) const;
  bool IsChecked() const;

private:
  Ref<SceneObject> _checkSign;

  STORED(StonePierViewPaper, Component, _checkSign);
};

// The ship at the stone pier: dressed with its loaded boxes, or full of loot; it sails off and comes back.
class StonePierBoatView final : public Component {
public:
  void SetupBoxes(int fullBoxAmount) const;
  void SetupFull() const;
  void TriggerDepart();
  void TriggerArrive();
  // Shown, and at rest at the pier: only then does the pier take taps on the ship.
  bool IsStanding() const;
  std::string CurrentSkin() const;

private:
  void OnDisable() override;
  void SetSkin(const std::string& skin) const;
  Task<> HideAfterDeparture(CancellationToken token);

  std::string _idleAnimationName;
  std::string _arriveAnimationName;
  std::string _departAnimationName;
  Ref<SkeletonAnimation> _boat;
  std::vector<std::string> _skinNameByBoxCount;
  std::string _skinNameLoot;

  std::optional<CancellationSource> _cancellationTokenSource;

  STORED(StonePierBoatView, Component, _idleAnimationName, _arriveAnimationName, _departAnimationName, _boat,
         _skinNameByBoxCount, _skinNameLoot);
};

// The stone pier: the ship, a paper for each box it offers, and a farewell sign while it is away or full of loot.
class StonePierView final : public ClickableView {
public:
  const Ref<StonePierBoatView>& BoatView() const { return _boatView; }
  const std::vector<Ref<StonePierViewPaper>>& Papers() const { return _papers; }
  const Ref<SceneObject>& SeeYa() const { return _seeYa; }
  bool IsStanding() const { return _boatView && _boatView->IsStanding(); }

  void Setup(Ref<ExpeditionController> controller);
  void Refresh();
  void TriggerArrive();
  void TriggerDepart();
  void SetupBoatView();
  void UpdateBoatView();
  void UpdateView();

private:
  void OnDisable() override;
  void OnDestroy() override { _expeditionController = nullptr; }

  Ref<StonePierBoatView> _boatView;
  std::vector<Ref<StonePierViewPaper>> _papers;
  Ref<SceneObject> _seeYa;
  AssetReferenceAudioClip _arriveSound;
  AssetReferenceAudioClip _departSound;

  Ref<ExpeditionController> _expeditionController;
  Subscriptions _controllerEvents;

  STORED(StonePierView, ClickableView, _boatView, _papers, _seeYa, _arriveSound, _departSound);
};

}  // namespace Tidewell
