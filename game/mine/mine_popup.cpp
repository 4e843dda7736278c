/*
 * Runs the mine's screen, the looping finger of its lesson and the popup that asks for a chest's
 * price. The mine's popup subscribes to the bus, sets up the field from its model and then
 * announces itself. A finger message makes it look up a tool slot and a cell, build a finger model
 * from their positions and register a new finger element, which repeats its move until it is
 * destroyed. The chest popup shows a cost and hands the player's consent to a callback.
 */
#include "game/mine/mine_popup.h"

#include <algorithm>

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/buy_consumables_commands.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/mine/mine_field.h"
#include "game/mine/mine_messages.h"
#include "game/mine/mine_progress_model.h"
#include "game/mine/mine_tool_holder.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// The finger of the mine's lesson. Each pass fades and shrinks it towards its end.
class MineTutorialFingerEffect final : public BaseUiElement<MineTutorialFingerEffectModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    _playing = true;
    MoveFinger();
  }

  Task<> OnDestroyElement() override {
    // Both stops are needed: cancelling ends a pending wait before the fade, and the flag ends the
    // loop if a move still completes afterwards.
    _cancellation.Cancel();
    _playing = false;
    return BaseUiElement::OnDestroyElement();
  }

  // One pass of the loop, which the end of the move calls again. The last pass leaves the finger
  // shrunk and transparent, so scale, colour and position are reset before the next move starts.
  void MoveFinger() {
    if (!_fingerImage || !Alive(_fingerImage)) return;
    if (!_playing) {
      _fingerImage->Owner()->SetActive(false);
      return;
    }
    _fingerImage->Owner()->SetLocalScale({1, 1, 1});
    _fingerImage->SetColor(_startColor);
    // The finger stays solid for this share of the move and fades for the rest: with the defaults
    // 1.5 * 0.7 = 1.05 seconds of waiting, then 0.45 of fading. The share must stay between 0 and
    // 1, or one of the two times turns negative.
    const float delay = _moveDuration * _startAlfaChanged;
    ChangeColorAndScale(delay, _moveDuration - delay).Forget();
    _fingerImage->Owner()->SetActive(true);
    Owner()->SetPosition(Model()->StartMove);
    Tweens::Move(Owner(), Model()->EndMove, _moveDuration)
        ->OnComplete(Bind(this, &MineTutorialFingerEffect::MoveFinger));
  }

  // The wait is in real time, so that the finger keeps its pace whatever the game's speed.
  Task<> ChangeColorAndScale(float delay, float duration) {
    // Ends the wait of the pass before, so that a late one cannot fade the finger in the middle of
    // a new pass.
    _cancellation.Cancel();
    _cancellation = CancellationSource();
    const Task<> wait = DelayRealTime(FromSeconds(delay), _cancellation.Token());
    co_await wait.Settled();
    // The image may have been destroyed during the wait, so it is checked again here and not just
    // in MoveFinger.
    if (!wait.IsSucceeded() || !Alive(_fingerImage)) co_return;
    Tweens::Scale(_fingerImage->Owner(), _endScale, duration);
    Tweens::Tint(_fingerImage, _endColor, duration);
  }

  Color _startColor = Color::White();
  Color _endColor{1, 1, 1, 0};
  Vector3 _endScale{0.8f, 0.8f, 0.8f};
  float _startAlfaChanged = 0.7f;
  float _moveDuration = 1.5f;
  Ref<Image> _fingerImage;
  bool _playing = false;
  CancellationSource _cancellation;

  STORED(MineTutorialFingerEffect, BaseUiElement, _startColor, _endColor, _endScale, _startAlfaChanged, _moveDuration,
         _fingerImage);
};

REGISTER_STORED(MineTutorialFingerEffect);

// The mine: the field, the tool bar, the depth reached, and the lesson's finger when the quest asks for it.
class MinePopup final : public BaseUiElement<MinePopupModel> {
  static constexpr char NOT_ENOUGH_TOOL_KEY[] = "popup.mine.not_enough_tool";

  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    // Subscriptions come before the field's setup and the UiSwitched message, so a finger request
    // sent in answer to either finds its handler in place.
    _compositeDisposable += Message::Other::Event::Subscribe(this, [this](const Message::Other::Event& message) {
      if (message.EventName == "mineDepthCounterIncreased") UpdateDepthText();
    });
    _compositeDisposable += Message::Mine::NotEnoughTool::Subscribe(this, &MinePopup::OnNotEnoughTool);
    _compositeDisposable += Message::Mine::TutorialFinger::Shown::Subscribe(this, &MinePopup::OnFingerShown);
    _compositeDisposable += Message::Mine::TutorialFinger::Hid::Subscribe(this, &MinePopup::OnFingerHid);
    _mineField->Setup(Model()->Seed, Model()->MineConfig, Model()->MineProgressModel);
    UpdateDepthText();
    Message::Mine::UiSwitched::Publish(true, Depth());
  }

  Task<> OnDestroyElement() override {
    Message::Mine::UiSwitched::Publish(false, Depth());
    _compositeDisposable.Clear();
    return BaseUiElement::OnDestroyElement();
  }

  int Depth() const { return Model()->MineProgressModel ? Model()->MineProgressModel->Depth() : 0; }

  void UpdateDepthText() {
    if (_depthText) _depthText->SetText(std::to_string(Depth()));
  }

  void OnNotEnoughTool(const Message::Mine::NotEnoughTool& message) {
    // The mine's tools are made nowhere: they lie in its rock and its chests.
    RequestBuyConsumableCommand{.Config = message.ConsumableConfig,
                                .SourceObject = "mine",
                                .OnLensClick = Bind(this, [this] { Hide(); }),
                                .SourceTextKey = NOT_ENOUGH_TOOL_KEY}
        .Execute()
        .Forget();
  }

  void OnFingerShown(const Message::Mine::TutorialFinger::Shown& message) {
    const auto holder = std::ranges::find_if(_toolHolders, [&](const Ref<MineToolHolder>& slot) {
      // Configs are compared by identity, not by uid, and empty slots are passed over.
      return slot && slot->ToolConfig().Get() == message.ToolConfig.Get();
    });
    if (holder == _toolHolders.end()) {
      Log::Error("Tool holder for item " + (message.ToolConfig ? message.ToolConfig->Uid() : std::string()) +
                 " is null!");
      return;
    }
    const Vector3 start = (*holder)->Owner()->Position();
    // Both ends are taken once as world positions and copied into the finger's model. If the field
    // slides later, the finger keeps its old path.
    const Vector3 end = _mineField->CellCenter(message.TilePosition.X, message.TilePosition.Y);
    PlayTutorialEffect(start, end).Forget();
  }

  void OnFingerHid() {
    // The reference is weak, so a finger that is already gone is simply left alone.
    if (const auto finger = _tutorialUiElement.Lock()) UnregisterElement(finger);
  }

  Task<> PlayTutorialEffect(Vector3 start, Vector3 end) {
    if (!_tutorialEffectReference) co_return;
    const auto finger = Instantiate(_tutorialEffectReference, Owner());
    finger->Owner()->SetLocalScale({1, 1, 1});
    const auto model = New<MineTutorialFingerEffectModel>();
    model->StartMove = start;
    model->EndMove = end;
    // The model must be set before registration, because the finger reads its start and end from
    // it in its first pass.
    finger->SetModel(model);
    _tutorialUiElement = Ref<IUiElement>(finger);
    RegisterElement(finger, Owner());
  }

  Subscriptions _compositeDisposable;
  Ref<MineField> _mineField;
  Ref<TextTarget> _depthText;
  Ref<MineTutorialFingerEffect> _tutorialEffectReference;
  std::vector<Ref<MineToolHolder>> _toolHolders;
  Weak<IUiElement> _tutorialUiElement;

  STORED(MinePopup, BaseUiElement, _mineField, _depthText, _tutorialEffectReference, _toolHolders);
};

REGISTER_STORED(MinePopup);

// The price of a chest: the open button pays it, and closing the popup leaves the chest shut.
class OpenMineChestPopup final : public BaseUiElement<OpenMineChestPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    EngineEvents() += _openChestButton->OnClick.Subscribe(this, &OpenMineChestPopup::OnOpen);
    const ConsumableInfo& cost = Model()->OpenCost;
    if (_costConsumableInfoIcon && cost.ItemConsumableConfig)
      _costConsumableInfoIcon->SetOverrideSprite(cost.ItemConsumableConfig->Icon());
    if (_costText) _costText->SetText(std::to_string(cost.Count));
  }

  void OnOpen() {
    Hide();
    // The callback is taken out of the model before it is called, so a second click on the button
    // finds it empty and cannot open the chest twice.
    if (const auto opened = std::exchange(Model()->OnOpened, nullptr)) opened();
  }

  Ref<Button> _openChestButton;
  Ref<Image> _costConsumableInfoIcon;
  Ref<TextTarget> _costText;

  STORED(OpenMineChestPopup, BaseUiElement, _openChestButton, _costConsumableInfoIcon, _costText);
};

REGISTER_STORED(OpenMineChestPopup);

}  // namespace Tidewell
