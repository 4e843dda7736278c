/*
 * Draws one diver's column and moves the bathyscaphe from the score shown last time down to the
 * current one. Creation reads the remembered score, places the markers of the goals still ahead
 * and then starts a run, a plain placement or the final run from the surface. Each step of the
 * player's own bathyscaphe is published, so that the popup can scroll after it and the other lines
 * can bring their avatars and bubbles back into view. The score now shown is the state all of this
 * shares: it sets the depth, the next goal and the running text. At a goal the run pauses until
 * the payment calls back.
 */
#include "game/events/underwater/ui/underwater_leaderboard_line.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/async/scope_guard.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/collections/random_picks.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/events/underwater/competition/underwater_competition.h"
#include "game/events/underwater/ui/underwater_leaderboard_popup.h"
#include "game/events/underwater/ui/underwater_reward_popups.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/location_items/attachments/attachment.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/people/i_people_service.h"
#include "game/ui/rewards/popups/reward_commands.h"
#include "game/ui/targets/mark_target.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

void UnderwaterLeaderboardLine::UnderwaterLineReward::Activate(float positionY, int rewardId,
                                                               Ref<UnderwaterPersonalReward> rewardConfig) {
  // Kept before the check for a transform, so that GiveReward has its goal even when the marker
  // has nothing to show.
  _rewardConfig = std::move(rewardConfig);
  if (!_transform) return;
  _transform->Owner()->SetActive(true);
  // Only the height comes from the goal: X keeps its laid-out value and Z goes to 0.
  const Vector3 local = _transform->Owner()->LocalPosition();
  _transform->Owner()->SetLocalPosition({local.X, positionY, 0});
  // Only the player's own gifts are marked, so that a lesson's arrow finds the one on the player's column.
  if (const auto marks = _transform->Owner()->GetComponent<MarkTarget>())
    marks->AddMark("underwater_top_goal_" + std::to_string(rewardId + 1));
  if (_button)
    _click = _button->OnClick.Subscribe(
        [rewardId] { ShowUnderwaterPersonalRewardPopupCommand(rewardId).Execute().Forget(); });
}

void UnderwaterLeaderboardLine::UnderwaterLineReward::GiveReward(std::function<void()> markTaken,
                                                                 std::function<void()> onCompleted,
                                                                 int rewardId) const {
  // Pay is static and takes its arguments by value, since nobody awaits it and it may go on after
  // this marker and its line are gone.
  Pay(_rewardConfig, _animationName, std::move(markTaken), std::move(onCompleted), rewardId).Forget();
}

Task<> UnderwaterLeaderboardLine::UnderwaterLineReward::Pay(Ref<UnderwaterPersonalReward> goal,
                                                            std::string animationName, std::function<void()> markTaken,
                                                            std::function<void()> onCompleted, int rewardId) {
  // Runs on every way out, a null goal included, because the run in PlayAnimation stays paused
  // until this action comes.
  const ScopeGuard done([&] {
    if (onCompleted) onCompleted();
  });
  if (!goal) co_return;
  BoxRewardsInfo box{.AnimationName = animationName,
                     .TitleLocalizationKey = "underwater.goal_box.title",
                     .SourceActionName = Global::Analytics::ChangeResourceReasons::UNDERWATER_PERSONAL_GOAL_REWARD,
                     .MarkTaken = std::move(markTaken)};
  for (const ConsumableInfo& info : goal->Consumables()) {
    // An entry without a config is left out of both lists, which so stay in step.
    if (!info.ItemConsumableConfig) continue;
    box.Attachments.push_back(New<ItemAttachment>(info.ItemConsumableConfig, info.Count));
    box.ConsumablesAttachments.push_back({info.ItemConsumableConfig, info.Count});
  }
  // Bound to the session and not to the line, so that closing the leaderboard does not cancel a
  // payment under way.
  co_await SafeAwait(GiveBoxRewardsCommand{box}.Execute(), Session::Token());
  // The score shown moves on first, so that whoever hears of the goal finds it taken.
  if (const auto completed = std::exchange(onCompleted, nullptr)) completed();
  // The exchange above has emptied onCompleted, so the guard finds nothing to run a second time
  // when the coroutine ends.
  Message::Underwater::GivePersonalRewards::Publish(rewardId, goal->Points());
}

Task<> UnderwaterLeaderboardLine::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  const auto& model = Model();
  // A new source for each creation, since OnDestroyElement cancels the one before.
  _cancellation = CancellationSource();
  // The player's line repositions itself as it moves. The others have to answer its moves, because
  // the popup scrolls the content along and would carry their avatars and bubbles away with it.
  if (!model->IsMy)
    _disposable += Message::Underwater::LeaderboardBathyscapheMove::Subscribe(
        this, [this](const Message::Underwater::LeaderboardBathyscapheMove&) { Reposition(); });
  if (model->ScrollView)
    _disposable += model->ScrollView->OnValueChanged.Subscribe(this, [this](Vector2) { Reposition(); });
  if (_buttonPlace)
    EngineEvents() += _buttonPlace->OnClick.Subscribe(
        [place = model->Place] { ShowUnderwaterPlaceRewardPopupCommand(place).Execute().Forget(); });

  if (_background) _background->SetActive(model->IsMy);
  if (_bubbleText) _bubbleText->SetText(LocalizationUtility::ToGroupedString(model->Score));
  if (_nameText) ShowName(model);
  // Read before the markers and StartAnimation, which both compare with it. ShowPlace goes by the
  // model's score instead.
  _currentScore = UnderwaterSubmarineMemory::GetPoints(model->PlayerUid);
  ShowPlace(model->Place);

  for (auto& marker : _rewards)
    if (marker._transform) marker._transform->Owner()->SetActive(false);
  if (model->IsMy && _bathyscapheAnchor) {
    // With 0.5 pixels a pearl and a remembered score of 120, goals of 100, 200 and 300 leave the
    // first marker hidden and put the other two 100 and 150 below the anchor.
    const float anchorY = _bathyscapheAnchor->Owner()->LocalPosition().Y;
    for (size_t i = 0; i < _rewards.size() && i < model->RewardConfigs.size(); ++i) {
      const auto& goal = model->RewardConfigs[i];
      if (goal && _currentScore < goal->Points())
        _rewards[i].Activate(anchorY - _scorePixelMultiple * goal->Points(), static_cast<int>(i), goal);
    }
  }

  StartAnimation();
  // The hash of the uid is masked so that the cast to int cannot come out negative.
  if (!model->IsMy && _bathyscapheImage && !_opponentBathyscaphes.empty())
    // Each diver keeps the colour of their bathyscaphe from one opening to the next.
    _bathyscapheImage->SetSprite(GetRandomItem(
        _opponentBathyscaphes, static_cast<int>(std::hash<std::string>{}(model->PlayerUid) & 0x7fffffff)));
  SetAvatar().Forget();
}

Task<> UnderwaterLeaderboardLine::OnDestroyElement() {
  _disposable.Clear();
  // Ends the waits of a run or of an avatar request still under way. The tween below has to be
  // killed as well, since its loops have no end of their own.
  _cancellation.Cancel();
  for (auto& marker : _rewards) marker.Dispose();
  if (_bathyscapheImage) Tweens::Kill(_bathyscapheImage->Owner());
  return BaseUiElement::OnDestroyElement();
}

void UnderwaterLeaderboardLine::ShowPlace(int place) {
  const bool medalled = Model()->Score > 0;
  // The last badge is the plain one, those before it are the medals. With four badges, places 1 to
  // 3 use indexes 0 to 2 and show no number; place 4, or place 2 with a score of 0, uses index 3
  // with its number.
  const int badges = static_cast<int>(_places.size());
  for (int i = 0; i < badges; ++i)
    if (_places[i]) _places[i]->SetActive(false);
  if (badges > 0) {
    const bool ownBadge = medalled && place >= 1 && place < badges;
    if (const auto& badge = _places[ownBadge ? place - 1 : badges - 1]) badge->SetActive(true);
    if (_placeText) _placeText->SetText(ownBadge ? std::string() : std::to_string(place));
  } else if (_placeText) {
    _placeText->SetText(std::to_string(place));
  }
  if (_cupImage && !_cups.empty()) {
    // The cups follow the same rule by their own count, so the two lists may differ in length.
    const int cups = static_cast<int>(_cups.size());
    _cupImage->SetSprite(_cups[medalled && place >= 1 && place < cups ? place - 1 : cups - 1]);
  }
}

void UnderwaterLeaderboardLine::StartAnimation() {
  const auto& model = Model();
  // The final run counts from 0 for each diver, whatever score was remembered.
  if (model->PlayFinishAnimation) {
    PlayAnimation(0).Forget();
  } else if (_currentScore >= model->Score) {
    // A remembered score above the room's is left standing: the bathyscaphe does not rise again.
    if (model->IsMy)
      PlaceWithoutAnimation().Forget();
    else
      Reposition();
    StartIdle();
  } else {
    PlayAnimation(_currentScore).Forget();
  }
}

// Takes the first match in list order, so the goals have to be sorted by points or some would be
// skipped. In a final run from 0 with 250 remembered, goals of 100 and 200 are passed over and 300
// is returned. When none is left, the largest int serves as a goal out of reach.
std::pair<int, int> UnderwaterLeaderboardLine::GetNextReward(int points) const {
  const auto& goals = Model()->RewardConfigs;
  for (size_t i = 0; i < goals.size(); ++i)
    if (goals[i] && goals[i]->Points() > points && goals[i]->Points() > _currentScore)
      return {goals[i]->Points(), static_cast<int>(i)};
  return {std::numeric_limits<int>::max(), 0};
}

void UnderwaterLeaderboardLine::PublishMove() const {
  // The value is a distance and not a score: 200 pearls at 0.5 pixels each send 100. Other divers'
  // lines stay silent, so that the view follows one bathyscaphe.
  if (Model()->IsMy) Message::Underwater::LeaderboardBathyscapheMove::Publish(_scorePixelMultiple * _currentScore);
}

void UnderwaterLeaderboardLine::WriteScore() const {
  if (_bubbleText) _bubbleText->SetText(LocalizationUtility::ToGroupedString(_currentScore));
}

Task<> UnderwaterLeaderboardLine::PlayAnimation(int startPoint) {
  // Keeps the line alive across the awaits, after which its fields are read again.
  const Ref<UnderwaterLeaderboardLine> held = this;
  const auto model = Model();
  const CancellationToken token = _cancellation.Token();
  const int score = model->Score;
  // The goal to stop at is taken while the score shown is still the one remembered, so that the last run, which
  // counts from the surface, passes the goals paid before without paying them or taking the remembered score back.
  auto next = GetNextReward(startPoint);
  if (model->PlayFinishAnimation) _currentScore = startPoint;
  float t = 0;
  while (_currentScore < score) {
    // The floor keeps an animation time of 0 from dividing by zero.
    t += Time::DeltaTime() / std::max(_animationTime, 0.001f);
    // Rounded up to whole pearls and capped at the score: from 100 to 300, a quarter of the time
    // gives 150.
    _currentScore = std::min(score, static_cast<int>(std::ceil(t * (score - startPoint) + startPoint)));
    PublishMove();
    Reposition();
    if (model->IsMy && _currentScore >= next.first) {
      // A frame that jumps past a goal is pulled back to it. If goals of 100 and 200 lie ahead and
      // the frame lands on 250, the run stops and pays at 100; t keeps its value, so the next step
      // passes 200 and stops there too.
      _currentScore = next.first;
      PublishMove();
      Reposition();
      WriteScore();
      // Raised before the payment starts: resume lowers it, and raising it afterwards could leave
      // the wait below without an end.
      _animationPaused = true;
      const int index = next.second;
      // Copied for the callbacks, which may run after the line is gone: they can then still write
      // the score, and the weak reference does not hold the line.
      const int reached = _currentScore;
      const std::string uid = model->PlayerUid;
      const Weak<UnderwaterLeaderboardLine> weak = this;
      // The score shown moves past the goal in the write of its goods, so that no restart pays it again.
      const auto markTaken = [reached, uid] { UnderwaterSubmarineMemory::SetPoints(uid, reached); };
      // Collected: its gift leaves the column.
      const auto resume = [weak, reached, uid, index] {
        UnderwaterSubmarineMemory::SetPoints(uid, reached);
        if (const auto line = weak.Lock()) {
          line->_animationPaused = false;
          if (index < static_cast<int>(line->_rewards.size()) && line->_rewards[index]._transform)
            line->_rewards[index]._transform->Owner()->SetActive(false);
        }
      };
      // A goal beyond the markers in the list is paid as well, only without an animation name.
      if (index < static_cast<int>(_rewards.size()))
        _rewards[index].GiveReward(markTaken, resume, index);
      else
        UnderwaterLineReward::Pay(model->RewardConfigs[index], {}, markTaken, resume, index).Forget();
      next = GetNextReward(_currentScore);
      co_await WaitUntil([this] { return !_animationPaused; }, token);
    }
    WriteScore();
    co_await NextFrame(token);
  }
  // Reached at once when there is nothing to count, so a final run with a score of 0 still reports
  // its end.
  UnderwaterSubmarineMemory::SetPoints(model->PlayerUid, score);
  if (model->OnAnimationCompleted) model->OnAnimationCompleted();
  if (model->IsMy) Message::Underwater::LeaderboardBathyscapheMoveEnd::Publish();
  StartIdle();
}

Task<> UnderwaterLeaderboardLine::PlaceWithoutAnimation() {
  const Ref<UnderwaterLeaderboardLine> held = this;
  co_await NextFrame(_cancellation.Token());
  // The popup locks its scroll on the first move it hears of, so the end has to be published too,
  // or the board could not be scrolled by hand.
  PublishMove();
  Reposition();
  Message::Underwater::LeaderboardBathyscapheMoveEnd::Publish();
}

void UnderwaterLeaderboardLine::Reposition() {
  const auto& model = Model();
  // Comes first, because the bubble reads the bathyscaphe's new world position. The depth is set
  // in local units, the avatar and the bubble in world units, to match anchors outside this
  // column.
  if (_bathyscaphe && _bathyscapheAnchor) {
    const Vector3 anchor = _bathyscapheAnchor->Owner()->LocalPosition();
    _bathyscaphe->Owner()->SetLocalPosition({anchor.X, anchor.Y - _scorePixelMultiple * _currentScore, anchor.Z});
  }
  if (_avatarContainer && model->UserIconAnchor) {
    const Vector3 at = _avatarContainer->Owner()->Position();
    _avatarContainer->Owner()->SetPosition({at.X, model->UserIconAnchor->Owner()->Position().Y, at.Z});
  }
  if (_bubbleContainer && _bathyscaphe && model->DownBubbleAnchor && model->UpBubbleAnchor) {
    const Vector3 at = _bubbleContainer->Owner()->Position();
    const float low = model->DownBubbleAnchor->Owner()->Position().Y;
    const float high = model->UpBubbleAnchor->Owner()->Position().Y;
    const float y = _bathyscaphe->Owner()->Position().Y + _bubbleContainerOffset;
    // The anchors are put in order because std::clamp needs its low bound first. With anchors at 2
    // and 8 and no offset, a bathyscaphe at 11 has its bubble at 8.
    _bubbleContainer->Owner()->SetPosition({at.X, std::clamp(y, std::min(low, high), std::max(low, high)), at.Z});
  }
}

void UnderwaterLeaderboardLine::StartIdle() {
  if (!_bathyscapheImage) return;
  const Ref<SceneObject> image = _bathyscapheImage->Owner();
  // Ends a swing already running, so that two endless tweens do not pull at one object. The new
  // one goes between -20 and 20 with the default range.
  Tweens::Kill(image);
  image->SetLocalPosition({0, -_idleMoveRange, 0});
  Tweens::LocalMoveY(image, _idleMoveRange, std::max(_idleMoveSpeed, 0.01f))
      ->SetEase(Easing::InOutSine)
      ->SetLoops(-1, LoopType::Yoyo);
}

Task<> UnderwaterLeaderboardLine::SetAvatar() {
  const Ref<UnderwaterLeaderboardLine> held = this;
  const CancellationToken token = _cancellation.Token();
  const auto people = Session::Service::TryGet<IPeopleService>();
  const std::string uid = Model()->PlayerUid;
  if (!people || uid.empty() || !_avatarImage) co_return;
  auto player = co_await SafeAwait(people->GetPlayerAsync(uid), token);
  // One redirect is followed, not a chain. If the second request brings nothing, picture and name
  // stay as they are.
  if (player && *player && !(*player)->RedirectingId().empty() && (*player)->RedirectingId() != uid)
    player = co_await SafeAwait(people->GetPlayerAsync((*player)->RedirectingId()), token);
  // The line may have been destroyed while the requests ran, so the token is checked before
  // anything is touched.
  if (token.IsCancelled() || !player || !*player) co_return;
  if (const auto avatar = (*player)->Avatar()) _avatarImage->SetSprite(avatar);
  // A diver whom the room lists without a name is named as the people know them.
  if (_nameText && Model()->Name.empty() && !Model()->IsMy) _nameText->SetText((*player)->FirstName().value_or(""));
}

void UnderwaterLeaderboardLine::ShowName(const Ref<UnderwaterLeaderboardLineModel>& model) {
  // The text target is used unchecked here: OnCreateElement calls this only when there is one.
  if (!model->IsMy) return _nameText->SetText(model->Name);
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  const std::string own = state ? state->FirstName() : std::string();
  if (own.empty()) return _nameText->SetLocalizationKey("underwater.leaderboard.you");
  _nameText->SetText(own);
}

REGISTER_STORED(UnderwaterLeaderboardLine);

}  // namespace Tidewell
