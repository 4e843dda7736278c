#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "base/async/task.h"
#include "base/math/vector.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IItemConsumableAttachment;
class Sprite;

// The dial of a photo spot. Every rule comes from its callbacks, which the photo hunt provider sets.
class PhotoHuntPopupModel final : public BaseUiElementModel {
public:
  std::function<float()> ButtonClick;                                // A paid spin starts: the dial's angle in degrees.
  std::function<Task<std::pair<uint32_t, uint32_t>>()> RotationEnd;  // The dial has stopped: applies the spin.
  std::function<bool()> CheckComplete;  // True when the hunt has ended and the dial closes.
  std::function<Task<bool>()> TrySpendEnergy;
  std::function<std::pair<uint32_t, uint32_t>()> Progress;  // (current, target)
  uint32_t Price = 0;
  std::vector<int> PossibleResults;                     // The numbers on the segments, in dial order.
  std::vector<Ref<IItemConsumableAttachment>> Rewards;  // What the photo pays once it is taken.
};

// The finished photo of a spot, with what taking it pays.
class PhotoPopupModel final : public BaseUiElementModel {
public:
  Ref<Sprite> PhotoSprite;
  std::vector<Ref<IItemConsumableAttachment>> Rewards;
  std::function<void(Vector3)> PickUpReward;  // Once, as the popup goes, from where its rewards stand.
};

// Shows a spot's finished photo with what taking it pays, once no loading screen is up and no other photo shows, and
// hands `pickUp` the point of the interface from which the rewards fly when the popup goes. A photo that cannot show
// (a spot without one, or a popup that could not be made) is picked up at once, without a point. A session that ends
// first picks up nothing: the spot is still complete at the next start, which shows its photo again.
Task<> ShowPhotoPopup(Ref<Sprite> photo, std::vector<Ref<IItemConsumableAttachment>> rewards,
                      std::function<void(std::optional<Vector3>)> pickUp);

// The camera over a photo spot.
class PhotoHuntBubbleModel final : public ClickableBubbleModel {};

// One frame of the island album.
class PhotoHuntBoardElementInfo {
public:
  const std::string& ConsumableUid() const { return _consumableUid; }
  const Ref<Sprite>& PhotoSprite() const { return _photoSprite; }
  bool PlayOpenAnimation() const { return _playOpenAnimation; }
  bool Opened() const { return _opened; }
  void SetConsumableUid(std::string uid) { _consumableUid = std::move(uid); }
  void SetPhotoSprite(Ref<Sprite> sprite) { _photoSprite = std::move(sprite); }
  void SetPlayOpenAnimation(bool play) { _playOpenAnimation = play; }
  void SetOpened(bool opened) { _opened = opened; }

private:
  std::string _consumableUid;  // The photo spot that the frame stands for: its taken photo opens the frame.
  Ref<Sprite> _photoSprite;
  bool _playOpenAnimation = false;
  bool _opened = false;

  STORED_RECORD(_consumableUid, _photoSprite, _playOpenAnimation, _opened);
};

// The island album: a row of frames, each with its photo or still closed, as the quest and the photos taken say.
class PhotoHuntBoardPopupModel final : public BaseUiElementModel {
public:
  std::vector<PhotoHuntBoardElementInfo> PhotoHuntBoardElementInfos;
  bool WaitPhotoReward = false;
};

}  // namespace Tidewell
