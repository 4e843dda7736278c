/*
 * Shows a storage bubble over a placed decoration and turns the decoration back into a consumable
 * on request. OnEnter builds the bubble without showing it; a tap on the view or a Switched
 * message for the same item does that. A click on the bubble and a Package tool used on the view
 * both end in OnMoveToStorage. There the flying picture and the text start first, while the view
 * is still in place, and then the item is removed and one consumable with its uid is added.
 */
#include "game/location_items/simple_states/decoration_state.h"

#include "base/text/format.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/economy/tools/tool.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/states/base_state.h"
#include "game/narrative/nodes/value_pair.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/bubbles/tools/icon_bubble.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

namespace {

constexpr char STORED_KEY[] = "decoration.stored";

}  // namespace

class DecorationState final : public BaseState<DecorationStateConfig> {
  Task<> OnEnter() override {
    const auto bubble = New<IconBubbleModel>();
    // The pivot is looked up once and captured by value, so the bubble does not reach back into
    // the state for it.
    bubble->GetPivot = [top = _view->GetPivot(PivotType::Top)] { return top; };
    bubble->OverrideSprite = Config().Icon();
    bubble->OnClick = Bind(this, &DecorationState::OnMoveToStorage);
    bubble->ToolType = ToolType::Package;
    bubble->TooltipText = "action.move_to_storage_tooltip";
    _decorationBubblePresenter = New<BaseBubblePresenter>(bubble, Config().DecorationBubbleViewReference());

    CompositeDisposable += _view->ClickEvent().Subscribe(this, &DecorationState::OnClick);

    // The tap that has changed the look goes on showing the bubble.
    CompositeDisposable += Message::LocationItem::State::Switched::Subscribe(this, [this](const auto& switched) {
      // The message names an item, and one about another item must not open this bubble.
      if (switched.LocationItemModel->ItemId() == Model()->ItemId()) ShowBubble();
    });
    return {};
  }

  void OnExit() override {
    // The member is emptied before the bubble is disposed, so a second exit or a late ShowBubble
    // finds null and does nothing.
    if (const auto bubble = std::exchange(_decorationBubblePresenter, nullptr)) bubble->Dispose();
  }

  void ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>&, InteractionMask) override {
    if (tool->GetToolType() == ToolType::Package) OnMoveToStorage();
  }

  void ShowBubble() const {
    if (_decorationBubblePresenter) _decorationBubblePresenter->ShowTarget();
  }

  void OnClick() {
    PlaySound(Config().ClickClip());
    ShowBubble();
    // Comes last because its actions may leave this state, and OnExit then disposes the bubble.
    InvokeExit(DecorationStateExitPoints::ChangeState);
  }

  // The removal and the grant are started and not awaited, so the item may still take input for a
  // while. The flag set by the first call is what stops a second one: two quick taps on the bubble
  // add one consumable, not two.
  void OnMoveToStorage() {
    // A bubble that is fading out can still be tapped.
    if (IsDisposed() || std::exchange(_isStored, true)) return;
    if (const auto preview = _view->Preview())
      Message::Effect::Decoration::Publish(1, _view->WorldPosition(), preview);
    else
      Log::Error(Format("DecorationState. Decoration {} has not  preview!", _view->GameObject()->Name()));
    SayWhereItWaits();

    // Copied before the removal starts, since the consumable added after it is built from this
    // uid.
    const std::string uid = Model()->Uid();
    RemoveLocationItemCommand{GetContext(), {Parent()}}.Execute().Forget();
    AddConsumablesCommand{.Consumables = {{New<TemporaryConsumableConfig>(uid), 1}},
                          .SourceActionName = "remove decoration",
                          .SourceObjectName = uid}
        .Execute()
        .Forget();
  }

  // One tap puts it away, and its picture flies to the shop's button in a moment: a line over where it stood says
  // where it waits, since a decoration that vanishes so, most of all one just paid for, would seem lost.
  void SayWhereItWaits() const {
    namespace Masks = Global::Localization::Masks;
    const std::string nameKey = Masks::GetKey(Masks::TOWN_ITEM_NAME, Model()->Uid());
    ShowFlyingTextCommand(_view, STORED_KEY, false, {ValuePair("name", nameKey, true)})
        .WithExtraLines(1)
        .Execute()
        .Forget();
  }

  Ref<IUiElementPresenter> _decorationBubblePresenter;
  bool _isStored = false;
};

REGISTER_CHECKED_STORED(DecorationStateConfig);

Ref<IState> DecorationStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<DecorationState>(model, item);
}

// The click clip and the bubble reference may stay empty: PlaySound skips an unset clip, and the
// bubble then uses its own view.
std::vector<std::string> DecorationStateConfig::Validate() const {
  std::vector<std::string> problems;
  if (!ViewReference().IsSet()) problems.push_back("_viewReference is not set");
  if (!_icon) problems.push_back("_icon is not set");
  return problems;
}

}  // namespace Tidewell
