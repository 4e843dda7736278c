/*
 * Runs the cups on screen from the stored model: it deals prizes to cups, plays the cover and
 * shuffle, and turns a tap into an opened prize. A tap goes from the cup through the input queue
 * to DoOpen, which counts the try, puts the chosen prize in the tapped slot and shows the reward
 * popup; closing that popup gives the prize. The order of cups lives in one shared row, which the
 * prizes also see. Initialize must finish before anything else is called, and PrepareToPlay goes
 * before DoPlay so that the waiting state is stored before the animation starts.
 */
#include "game/cups/thimbles_desk.h"

#include "base/async/scope_guard.h"
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_graphic.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/engine.h"
#include "engine/loop/waits.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/core/collections/random_picks.h"
#include "game/core/global/global.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/core/messages/other_messages.h"
#include "game/core/tasks/task_extensions.h"
#include "game/cups/daily_boat_messages.h"
#include "game/cups/thimbles_config.h"
#include "game/cups/thimbles_popups.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/profile/locations/daily_gift_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/ui/framework/commands/show_element_command.h"

namespace Tidewell {

REGISTER_STORED(ThimblesCup);
REGISTER_STORED(ThimblesDesk);

namespace {

// A won roll makes the jackpot a strong candidate for the tapped slot. A lost one puts it below 1,
// the least priority that GetThimblesCupIndexWithPriority accepts.
constexpr int JACKPOT_WON_PRIORITY = 100;
constexpr int JACKPOT_LOST_PRIORITY = -1;
constexpr char JackpotNameKey[] = "popup.daily_gift.jackpot";

namespace Masks = Global::Localization::Masks;

// An unset clip is skipped, so sounds are optional in the config. Playback is not awaited and so
// never holds up the game.
void PlayClip(const AssetReference& clip) {
  if (AssetReferenceIsValid(clip)) PlayEffectCommand{clip}.Execute().Forget();
}

}  // namespace

// The cup.

void ThimblesCup::Initialize(Ref<IThimblesReward> thimblesReward, int priority, const Ref<ThimblesDesk>& desk) {
  _reward = std::move(thimblesReward);
  _priority = priority;
  _thimblesDesk = desk;
  // Activation goes before the icon, because UpdateIconImage ignores a cup that is not active in
  // the hierarchy.
  Owner()->SetActive(!_reward->Claimed());
  UpdateIconImage(_reward->Icon());
  // The cup hides itself as soon as its prize reports being claimed, whoever claims it. Holding
  // the subscription in a field ties it to this cup, and a new Initialize replaces it.
  _claimed = _reward->OnClaimed().Subscribe(this, [this] { Owner()->SetActive(false); });
}

Vector3 ThimblesCup::WorldPosition() const { return Owner()->Position(); }

Ref<AnimationState> ThimblesCup::GetAnimationState() const {
  return _skeletonGraphic ? _skeletonGraphic->State() : nullptr;
}

void ThimblesCup::OnPointerClick(const PointerEvent&) { QueueInput(Bind(this, &ThimblesCup::OnPointerClickAsync)); }

void ThimblesCup::OnPointerClickAsync() {
  // The desk is held weakly, so a tap that leaves the queue after the desk has gone does nothing.
  if (const auto desk = _thimblesDesk.Lock()) desk->DoOpen(Ref<ThimblesCup>(this)).Forget();
}

void ThimblesCup::UpdateIconImage(const Ref<Sprite>& sprite) {
  if (_iconImage && Owner()->IsActiveInHierarchy()) _iconImage->SetOverrideSprite(sprite);
}

// Clears whatever was playing before it starts the new animation on track 0. An empty name
// therefore just stops the cup, and a cup without a skeleton is left alone.
void ThimblesCup::Play(const std::string& animation, bool loop) {
  const auto state = GetAnimationState();
  if (!state) return;
  state->ClearTracks();
  if (!animation.empty()) state->SetAnimation(0, animation, loop);
}

void ThimblesCup::SetIconAlpha(float alpha) {
  if (_iconImage) _iconImage->SetColor(Color(1, 1, 1, alpha));
}

void ThimblesCup::RevealIcon() {
  SetIconAlpha(0);
  if (_iconTransform) {
    // Stops a punch still running and restores the scale, or a second reveal would start from a
    // half-swollen icon and could settle at the wrong size.
    Tweens::Kill(Ref<Object>(_iconTransform));
    _iconTransform->SetLocalScale(Vector3(1, 1, 1));
    Tweens::PunchScale(_iconTransform, Vector3(0.5f, 0.5f, 0.5f), 0.8f, 5, 1);
  }
  if (_iconImage) Tweens::Fade(_iconImage, 1, 0.5f);
}

void ThimblesCup::TriggerOpen() {
  if (!Owner()->IsActiveInHierarchy()) return;
  RevealIcon();
  Play(_openAnimationName, false);
}

void ThimblesCup::TriggerShow() {
  if (!Owner()->IsActiveInHierarchy()) return;
  RevealIcon();
  Play(_showAnimationName, false);
}

void ThimblesCup::TriggerHide() {
  if (!Owner()->IsActiveInHierarchy()) return;
  SetIconAlpha(1);
  if (_iconImage) Tweens::Fade(_iconImage, 0, 0.5f);
  Play(_hideAnimationName, false);
}

void ThimblesCup::TriggerStand() {
  if (!Owner()->IsActiveInHierarchy()) return;
  SetIconAlpha(0);
  Play(_standAnimationName, true);
}

void ThimblesCup::TriggerWait() {
  if (!Owner()->IsActiveInHierarchy()) return;
  SetIconAlpha(0);
  Play(_waitAnimationName, true);
}

// The desk.

Task<> ThimblesDesk::Initialize(Ref<IThimblesConfig> thimblesConfig, Ref<IDailyGiftModel> dailyGiftModel,
                                CancellationSource cancellationTokenSource, GameCallbacks callbacks) {
  _thimblesConfig = std::move(thimblesConfig);
  _dailyGiftModel = std::move(dailyGiftModel);
  _cancellationTokenSource = std::move(cancellationTokenSource);
  _callbacks = std::move(callbacks);
  // Taps stay off from here until TriggerWait turns them on at its end. In the Idle state that
  // means not before a game has been played.
  if (_canvasGroup) _canvasGroup->SetBlocksRaycasts(false);

  co_await InitializeThimblesCups();
  // Loading the prizes can outlast the popup, so the cups are not animated once it has been
  // cancelled.
  if (_cancellationTokenSource.IsCancelled()) co_return;

  switch (const ThimblesDeskState state = _dailyGiftModel->State()) {
    case ThimblesDeskState::Idle:
      TriggerShow(*_row).Forget();
      break;
    case ThimblesDeskState::Wait:
      TriggerWait(*_row).Forget();
      break;
    case ThimblesDeskState::Away:
      break;
    default:
      Log::Error(std::string("Invalid value: ") + std::string(EnumName(state)));
      break;
  }
}

// Deals the stored items to the cups by index. With 9 cups and 7 items, cups 7 and 8 get a
// ClaimedReward and priority 0; more items than cups is an error. An item with a blank uid passes
// a null consumable to the factory, which chooses the reward.
Task<> ThimblesDesk::InitializeThimblesCups() {
  *_row = _thimblesCups;
  const ThimblesRewardFactory factory(Global::Config::Consumable::GetDiamondConfig(),
                                      _thimblesConfig->JackpotItemConsumableConfig(), _callbacks.ContinueGame,
                                      _callbacks.ExitGame, _row, _thimblesConfig, _stepDelay);
  // A copy, so the loop can suspend on loading without depending on the model's own list staying
  // unchanged.
  const std::vector<DailyGiftItem> items = _dailyGiftModel->Items();
  if (items.size() > _row->size()) throw std::runtime_error("More stored cups than the desk has");
  for (size_t index = 0; index < _row->size(); ++index) {
    const auto cup = _row->at(index);
    if (index >= items.size()) {
      cup->Initialize(New<ClaimedReward>(), 0, Ref<ThimblesDesk>(this));
      continue;
    }
    const DailyGiftItem& item = items[index];
    Ref<ItemConsumableConfig> consumable;
    if (!IsBlank(item.ConsumableUid)) {
      consumable = co_await LoadConsumableConfigCommand<ItemConsumableConfig>(item.ConsumableUid).Execute();
      if (_cancellationTokenSource.IsCancelled()) co_return;
    }
    cup->Initialize(factory.Create(consumable, cup), item.Priority, Ref<ThimblesDesk>(this));
  }
}

// Stores the waiting state before anything moves. A popup closed during the shuffle thus comes
// back with its cups waiting for a pick, and the game already paid for is not lost. Free shuffles
// stop at 0.
Task<> ThimblesDesk::PrepareToPlay() {
  co_await UpdateModelCommand<IDailyGiftModel>([](const Ref<IDailyGiftModel>& model) {
    model->SetFreeShuffles(std::max(0, model->FreeShuffles() - 1));
    model->SetState(ThimblesDeskState::Wait);
  }).Execute();
}

Task<> ThimblesDesk::DoPlay() {
  Message::Input::Set::Publish(false);
  // Gives input back on every way out, including an exception from a cancelled delay.
  const ScopeGuard inputBack([] { Message::Input::Set::Publish(true); });
  SetBlocking(true);
  co_await TriggerHide(*_row);
  co_await TriggerShuffle();
  SetBlocking(false);
  co_await TriggerWait(*_row);
}

Task<> ThimblesDesk::StepDelay(float seconds) {
  co_await Delay(FromSeconds(seconds), _cancellationTokenSource.Token());
}

// Takes the list by value, as do the hide and wait steps: the coroutine then owns its copy, and an
// open that reorders the row between two delays cannot disturb the loop. All cups stand covered
// first, then they are revealed one by one; at 0.06 seconds each, 9 cups take 0.54 seconds.
Task<> ThimblesDesk::TriggerShow(ThimblesCups thimblesCups) {
  for (const auto& cup : thimblesCups) cup->TriggerStand();
  for (const auto& cup : thimblesCups) {
    cup->TriggerShow();
    co_await StepDelay(_stepDelay);
  }
}

Task<> ThimblesDesk::TriggerHide(ThimblesCups thimblesCups) {
  for (const auto& cup : thimblesCups) {
    if (!Alive(cup)) continue;
    cup->TriggerHide();
    co_await StepDelay(_stepDelay);
  }
}

Task<> ThimblesDesk::TriggerWait(ThimblesCups thimblesCups) {
  for (const auto& cup : thimblesCups)
    if (Alive(cup)) cup->TriggerStand();
  for (const auto& cup : thimblesCups) {
    if (!Alive(cup)) continue;
    cup->TriggerWait();
    co_await StepDelay(_stepDelay);
  }
  // Comes last, so no cup can be tapped until the whole row is waiting.
  SetTakesTaps(true);
}

// Swaps random pairs on screen for a number of cycles. Only positions move: neither the row nor
// the cups' parents change, as the prize's place is settled when a cup is opened. By default this
// lasts 0.8 + 5 * 0.35 = 2.55 seconds.
Task<> ThimblesDesk::TriggerShuffle() {
  co_await StepDelay(_shuffleDelay);
  ThimblesCups movable;
  for (const auto& cup : *_row)
    if (!cup->IsClaimed()) movable.push_back(cup);
  // An odd cup sits a cycle out: 9 movable cups make 4 pairs, with k = 1, 3, 5, 7 filling entries
  // 0 to 3.
  std::vector<Ref<Sequence>> pairs(movable.size() / 2);
  // Ends the shuffle the same way whether it finishes or is cancelled: tweens stop and each cup
  // returns to the centre of its own slot. It shares the row and copies the slots, so it needs
  // nothing from the desk itself. It must be declared after pairs, to run while that vector still
  // exists.
  const ScopeGuard settle([pairs = &pairs, row = _row, slots = _slotTransforms] {
    for (auto& sequence : *pairs)
      if (sequence) sequence->Kill(false);
    for (size_t index = 0; index < row->size() && index < slots.size(); ++index)
      if (Alive(row->at(index))) row->at(index)->Owner()->SetLocalPosition({});
  });
  for (int cycle = 0; cycle < _shuffleCycleCount; ++cycle) {
    ThimblesCups order = movable;
    ShuffleSelf(order);
    for (size_t k = 1; k < order.size(); k += 2) {
      const auto first = order[k - 1]->Owner(), second = order[k]->Owner();
      PlayClip(_thimblesConfig->MoveCupClip());
      pairs[k / 2] = New<Sequence>()
                         ->Append(Tweens::Move(first, second->Position(), _shuffleCycleDuration))
                         ->Join(Tweens::Move(second, first->Position(), _shuffleCycleDuration));
    }
    co_await StepDelay(_shuffleCycleDuration);
  }
}

void ThimblesDesk::PlaceInSlot(size_t index) {
  const auto& cup = _row->at(index);
  if (index >= _slotTransforms.size()) return;
  // The new parent comes first, because the zero position is relative to it. Any change to the
  // row's order must be followed by this call, or the screen and the row disagree.
  cup->Owner()->SetParent(_slotTransforms[index], KeepWorldPose::No);
  cup->Owner()->SetLocalPosition({});
}

void ThimblesDesk::ShuffleUnclaimed() {
  ShuffleSelf(*_row, [](const Ref<ThimblesCup>& cup) { return !cup->IsClaimed(); });
  for (size_t index = 0; index < _row->size(); ++index) PlaceInSlot(index);
}

void ThimblesDesk::ChangeJackpotPriority() {
  const auto& jackpot = _thimblesConfig->JackpotItemConsumableConfig();
  if (!jackpot) return;
  for (const auto& cup : *_row) {
    if (!cup->Reward() || cup->Reward()->GetItemConsumableConfig() != jackpot) continue;
    // Wins left divided by tries left in the window. With limits of 1 and 13 and no win yet, 3
    // tries give 1 / 10 and 12 tries give 1 / 1, so the last try of the window is a sure win.
    const float chance = static_cast<float>(_thimblesConfig->JackpotMax() - _dailyGiftModel->JackpotSuccesses()) /
                         static_cast<float>(_thimblesConfig->JackpotLength() - _dailyGiftModel->JackpotTries());
    cup->SetPriority(static_cast<float>(Engine::Current().GetRandom().NextDouble()) <= chance ? JACKPOT_WON_PRIORITY
                                                                                              : JACKPOT_LOST_PRIORITY);
    return;
  }
}

int ThimblesDesk::GetThimblesCupIndexWithPriority() const {
  int best = -1;
  for (size_t index = 0; index < _row->size(); ++index) {
    const auto& cup = _row->at(index);
    if (cup->IsClaimed() || cup->Priority() < 1) continue;
    // The strict comparison keeps the first of equal priorities. As the row has just been shuffled
    // before an open, that choice among equals is random.
    if (best == -1 || cup->Priority() > _row->at(best)->Priority()) best = static_cast<int>(index);
  }
  return best;
}

Task<> ThimblesDesk::DoOpen(Ref<ThimblesCup> thimblesCup) {
  // The try is counted and the state set back to Idle before the cup opens, so closing the popup
  // midway does not give the pick back. The message carries the new count.
  UpdateModelCommand<IDailyGiftModel>([](const Ref<IDailyGiftModel>& model) {
    model->SetState(ThimblesDeskState::Idle);
    model->SetTries(model->Tries() + 1);
    Message::DailyBoat::CupOpened::Publish(model->Tries());
    Message::Other::Event::Publish("DailyGiftEvent.OPEN_CUP");
  })
      .Execute()
      .Forget();

  const auto found = std::ranges::find(*_row, thimblesCup);
  if (found == _row->end()) co_return;
  const auto index = static_cast<size_t>(found - _row->begin());
  SetBlocking(true);
  const Weak<ThimblesDesk> desk(this);
  // The callback runs only after the prize has been given, so the blocking element stays up
  // through the whole reward popup. It holds the desk weakly, since that popup may outlive it.
  co_await SafeAwait(TriggerOpen(index,
                                 [desk] {
                                   const auto self = desk.Lock();
                                   if (self && Alive(self)) self->SetBlocking(false);
                                   Message::DailyBoat::Update::Publish();
                                 }),
                     _cancellationTokenSource.Token());
}

// The order matters: shuffle the prizes, roll the jackpot, then bring the best cup to the tapped
// slot. If slot 2 is tapped and the best cup is in slot 6, the two trade places, and the player
// sees the best prize under the cup just touched. If no cup has a priority of at least 1, the
// shuffled cup in that slot is opened.
Task<> ThimblesDesk::TriggerOpen(size_t thimblesCupIndex, std::function<void()> onOpened) {
  Message::Input::Set::Publish(false);
  SetTakesTaps(false);

  ShuffleUnclaimed();
  ChangeJackpotPriority();
  if (const int best = GetThimblesCupIndexWithPriority(); best != -1) {
    std::swap(_row->at(thimblesCupIndex), _row->at(static_cast<size_t>(best)));
    PlaceInSlot(thimblesCupIndex);
    PlaceInSlot(static_cast<size_t>(best));
  }
  // Read after the swap: the cup now in the tapped slot may not be the one that received the tap.
  const Ref<ThimblesCup> opened = _row->at(thimblesCupIndex);
  ThimblesCups others;
  for (const auto& cup : *_row)
    if (cup != opened) others.push_back(cup);

  PlayClip(_thimblesConfig->OpenCupClip());
  opened->TriggerOpen();

  try {
    co_await StepDelay(_showDelay);
  } catch (...) {
    // The tap has used up the game already: a popup closed in this moment still leaves its prize owed.
    Message::Input::Set::Publish(true);
    if (_cancellationTokenSource.IsCancelled() && opened->Reward()) opened->Reward()->RememberState().Forget();
    throw;
  }
  Message::Input::Set::Publish(true);
  TriggerShow(others).Forget();
  co_await ClaimReward(opened, std::move(onOpened));
}

Task<> ThimblesDesk::ClaimReward(Ref<ThimblesCup> thimblesCup, std::function<void()> onOpened) {
  const auto reward = thimblesCup->Reward();
  // Remembered before the popup is shown, so the prize is still owed if the game stops before the
  // player closes it.
  co_await reward->RememberState();

  const auto model = New<ThimblesRewardPopupModel>();
  model->Icon = reward->Icon();
  model->DescriptionKey = reward->DescriptionKey();
  model->ConsumableCount = 1;
  // The jackpot wins what the other cups still hold, not its own good.
  if (As<JackpotReward>(reward)) {
    model->NameKey = JackpotNameKey;
    model->ConsumableCount = 0;
  } else if (const auto config = reward->GetItemConsumableConfig()) {
    model->NameKey = Masks::GetKey(Masks::CONSUMABLE_NAME, config->Uid());
  }
  // This lambda is not a coroutine itself. ReceiveReward takes its arguments by value and so keeps
  // them in its own frame, even if the model and this lambda go away while it is suspended.
  model->OnRewardReceived = [desk = Weak<ThimblesDesk>(this), reward, onOpened]() -> Task<> {
    const auto self = desk.Lock();
    if (!self) {
      // The desk has gone with its popup: the prize stays owed, as remembered.
      return {};
    }
    return self->ReceiveReward(reward, onOpened);
  };
  PlayClip(_thimblesConfig->JackpotClip());
  ShowElementCommand(model, true).Execute().Forget();
}

Task<> ThimblesDesk::ReceiveReward(Ref<IThimblesReward> reward, std::function<void()> onOpened) {
  Message::Input::Set::Publish(false);
  const ScopeGuard inputBack([] { Message::Input::Set::Publish(true); });
  // Leaving before ForgetState keeps the remembered prize owed when the desk is already closing.
  if (_cancellationTokenSource.IsCancelled() || !reward) co_return;
  co_await reward->ForgetState();
  co_await reward->Give();
  if (onOpened) onOpened();
}

// A popup can close while a game has input switched off; this makes sure it is on again.
void ThimblesDesk::Release() { Message::Input::Set::Publish(true); }

void ThimblesDesk::SetBlocking(bool active) {
  if (Alive(_blockingElement)) _blockingElement->SetActive(active);
}

void ThimblesDesk::SetTakesTaps(bool takes) {
  if (Alive(_canvasGroup)) _canvasGroup->SetBlocksRaycasts(takes);
}

}  // namespace Tidewell
