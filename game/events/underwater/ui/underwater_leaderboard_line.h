#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/events/subscription.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class Image;
class RectTransform;
class SceneObject;
class ScrollRect;
class Sprite;
class TextTarget;
class UnderwaterPersonalReward;

// One diver's column.
struct UnderwaterLeaderboardLineModel final : BaseUiElementModel {
  Ref<RectTransform> UserIconAnchor;
  Ref<RectTransform> UpBubbleAnchor;
  Ref<RectTransform> DownBubbleAnchor;
  int Score = 0;
  Ref<ScrollRect> ScrollView;  // The line follows its moves.
  bool IsMy = false;
  int Place = 0;  // From 1.
  std::vector<Ref<UnderwaterPersonalReward>> RewardConfigs;
  bool PlayFinishAnimation = false;
  std::string PlayerUid;
  std::string Name;  // As the room lists it; empty for a diver it does not name.
  std::function<void()> OnAnimationCompleted;
};

// The bathyscaphe of one diver hangs below the surface by their pearls, with the avatar kept at the top of the view
// and the score's bubble following it within the view. The player's own sinks from the score shown last time and
// stops at each personal goal on its way to pay it.
class UnderwaterLeaderboardLine final : public BaseUiElement<UnderwaterLeaderboardLineModel> {
public:
  // A personal goal's marker on the player's column, at the goal's depth.
  struct UnderwaterLineReward {
    Ref<Button> _button;
    Ref<RectTransform> _transform;
    std::string _animationName;
    Ref<UnderwaterPersonalReward> _rewardConfig;
    Subscription _click;

    void Activate(float positionY, int rewardId, Ref<UnderwaterPersonalReward> rewardConfig);

    // Shows the goal's box and pays its goods, marked taken in their write; the action runs when the box has gone.
    void GiveReward(std::function<void()> markTaken, std::function<void()> onCompleted, int rewardId) const;

    void Dispose() { _click.Reset(); }

    static Task<> Pay(Ref<UnderwaterPersonalReward> goal, std::string animationName, std::function<void()> markTaken,
                      std::function<void()> onCompleted, int rewardId);

    STORED_RECORD(_button, _transform, _animationName);
  };

  int CurrentScore() const { return _currentScore; }

protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  // A diver who has brought up nothing holds no medal or cup: the plain badge with his number, however the room's
  // zeros happen to be sorted.
  void ShowPlace(int place);

  void StartAnimation();
  // The first goal above both the given points and the score shown; none when no goal lies above.
  std::pair<int, int> GetNextReward(int points) const;

  void PublishMove() const;
  void WriteScore() const;
  Task<> PlayAnimation(int startPoint);

  // The player has nothing to count up: the view still comes to the bathyscaphe.
  Task<> PlaceWithoutAnimation();

  void Reposition();
  // The bathyscaphe swings gently up and down for as long as the line stands.
  void StartIdle();

  Task<> SetAvatar();
  // The player's own row carries the name the player chose, or the word for "you" until there is one: the room
  // lists a nameless player under a placeholder that is no word of the player's language.
  void ShowName(const Ref<UnderwaterLeaderboardLineModel>& model);

  Ref<RectTransform> _bathyscaphe;
  Ref<Image> _bathyscapheImage;
  float _idleMoveRange = 20;
  float _idleMoveSpeed = 2;
  Ref<RectTransform> _bathyscapheAnchor;
  std::vector<Ref<Sprite>> _opponentBathyscaphes;
  float _scorePixelMultiple = 0.5f;
  Ref<RectTransform> _avatarContainer;
  Ref<RectTransform> _bubbleContainer;
  float _bubbleContainerOffset = 0;
  Ref<TextTarget> _bubbleText;
  Ref<SceneObject> _background;
  std::vector<Ref<SceneObject>> _places;
  Ref<TextTarget> _placeText;
  std::vector<Ref<Sprite>> _cups;
  Ref<Image> _cupImage;
  std::vector<UnderwaterLineReward> _rewards;
  float _animationTime = 2;
  Ref<Button> _buttonPlace;
  Ref<Image> _avatarImage;
  Ref<TextTarget> _nameText;

  int _currentScore = 0;
  bool _animationPaused = false;
  CancellationSource _cancellation;
  Subscriptions _disposable;

  STORED(UnderwaterLeaderboardLine, BaseUiElement, _bathyscaphe, _bathyscapheImage, _idleMoveRange, _idleMoveSpeed,
         _bathyscapheAnchor, _opponentBathyscaphes, _scorePixelMultiple, _avatarContainer, _bubbleContainer,
         _bubbleContainerOffset, _bubbleText, _background, _places, _placeText, _cups, _cupImage, _rewards,
         _animationTime, _buttonPlace, _avatarImage, _nameText);
};

}  // namespace Tidewell
