/*
 * Runs a tool slot from hover and press through the drag to the drop that uses the tool up. The
 * pointer handlers pass their work to QueueInput, and a drag goes through HandleBeginDrag,
 * HandleDrag and HandleEndDrag, which share _dragging and _worldPosition. The drop looks for a
 * tile under the pointer, asks the field to apply the tool, and spends one only once the field
 * accepts. The number on the slot is refreshed at the start and by consumable messages, not by the
 * spending itself.
 */
#include "game/mine/mine_tool_holder.h"

#include <algorithm>

#include "engine/canvas/canvas_group.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/input/pointer/raycast_utility.h"
#include "game/mine/mine_field.h"
#include "game/mine/mine_grid.h"
#include "game/mine/mine_messages.h"
#include "game/mine/mine_views.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

REGISTER_STORED(MineToolHolder);

void MineToolHolder::OnValidate() {
  if (!_canvasGroup) _canvasGroup = Owner()->GetComponent<CanvasGroup>();
}

void MineToolHolder::OnAwake() {
  const std::string uid = _consumableConfig ? _consumableConfig->Uid() : std::string();
  _compositeDisposable += ShowWhileHoveredOrHeld<ConsumableTooltipModel>(*this, [&](ConsumableTooltipModel& tooltip) {
    tooltip.Title = "consumable." + uid + ".name";
    tooltip.Description = "consumable." + uid + ".earn";
  });
  _compositeDisposable += Message::Other::UpdateConsumables::Subscribe(this, &MineToolHolder::OnConsumablesChanged);
  _compositeDisposable += Message::Mine::ToolEffectImplemented::Subscribe(
      this, [this](const Message::Mine::ToolEffectImplemented& message) { OnToolEffectImplemented(message.ToolType); });
}

void MineToolHolder::OnStart() { UpdateCountText(); }

void MineToolHolder::OnDestroy() {
  // The tooltip and both message subscriptions go before the base class is torn down, so that no
  // message reaches a slot that is half gone.
  _compositeDisposable.Clear();
  SelfSustainableInputQueueHandler::OnDestroy();
}

// A slot without a config counts as empty, so HandleBeginDrag starts no drag from it.
int MineToolHolder::GetConsumableCount() const {
  return _consumableConfig ? ConsumableUtility::GetConsumableCount(_consumableConfig->Uid()) : 0;
}

void MineToolHolder::UpdateCountText() {
  if (_countText) _countText->SetText(std::to_string(GetConsumableCount()));
}

void MineToolHolder::CheckConsumableCount() {
  if (GetConsumableCount() < 1) Message::Mine::NotEnoughTool::Publish(_consumableConfig);
}

// The use is a change of -1, and Forget means that the caller does not wait for it. Drop calls
// this only after a drag that began with a count above 0.
void MineToolHolder::SpendConsumable() {
  AddConsumablesCommand{.Consumables = {{_consumableConfig, -1}},
                        .ChangeReason = {.ReasonType = ConsumableChangeReasonType::MineToolApply},
                        .SourceActionName = "mine"}
      .Execute()
      .Forget();
}

bool MineToolHolder::IsValidMineTile(const Ref<MineTileView>& tile) const {
  return tile && std::ranges::find(_mineTileConfigs, tile->MineTileConfig()) != _mineTileConfigs.end();
}

// Open cells are listed as targets but take no damage, so a list of nothing but open cells counts
// as no target, and so does an empty list.
bool MineToolHolder::HasTargets(const Ref<MineTileView>& tile) const {
  return std::ranges::any_of(_mineField->GetTargets(tile, _mineToolType),
                             [](const MineTarget& target) { return !target.Empty; });
}

void MineToolHolder::OnConsumablesChanged(const Message::Other::UpdateConsumables& message) {
  // Configs are matched by object and not by uid. A change without a config is passed over, so it
  // never matches a slot whose own config is unset.
  if (std::ranges::any_of(message.Consumables, [this](const auto& change) {
        return change.Config && change.Config.Get() == _consumableConfig.Get();
      }))
    UpdateCountText();
}

// The offer of more does not come over a tool that the player holds: it would take its drop. Pressing the empty slot
// offers it then.
void MineToolHolder::OnToolEffectImplemented(MineToolType type) {
  if (type == _mineToolType && !_mineField->IsToolInHand()) CheckConsumableCount();
}

void MineToolHolder::OnPointerDown(const PointerEvent& event) {
  QueueInput(Bind(this, [this, event] {
    // While the field still works on an applied tool the press is dropped whole: no offer, no
    // event and no shrinking of the icon.
    if (_mineField && _mineField->IsProcessingApplyTool()) return;
    CheckConsumableCount();
    PointerDownEvent.Invoke(event);
    if (_iconTransform) _iconTransform->SetLocalScale({0.9f, 0.9f, 0.9f});
  }));
}

void MineToolHolder::OnPointerUp(const PointerEvent& event) {
  QueueInput(Bind(this, [this, event] {
    PointerUpEvent.Invoke(event);
    // The icon goes back to 1 and not to the 1.1 of hovering, even if the pointer still rests on
    // the slot.
    if (_iconTransform) _iconTransform->SetLocalScale({1, 1, 1});
  }));
}

void MineToolHolder::OnPointerEnter(const PointerEvent& event) {
  QueueInput(Bind(this, [this, event] {
    PointerEnterEvent.Invoke(event);
    if (_iconTransform) _iconTransform->SetLocalScale({1.1f, 1.1f, 1.1f});
    if (!_arrowCanvasGroup || !_arrowRectTransfrom || !_arrowRectTransfrom->GetRect()) return;
    Tweens::Kill(Ref<Object>(_arrowRectTransfrom));
    // SetTarget files the fade under the arrow's object, where the Kill calls of exit and drag
    // start look for it. Unfiled, it would go on raising the alpha after they set it to 0.
    Tweens::Fade(_arrowCanvasGroup, 1, 0.2f)->SetTarget(_arrowRectTransfrom);
    const Vector2 at = _arrowRectTransfrom->GetRect()->AnchoredPosition();
    // The arrow slides 48 units down from where it stands: an anchored Y of 0 ends at -48.
    Tweens::AnchorPos(_arrowRectTransfrom->GetRect(), {at.X, at.Y - 48}, 0.2f);
  }));
}

void MineToolHolder::OnPointerExit(const PointerEvent& event) {
  QueueInput(Bind(this, [this, event] {
    PointerExitEvent.Invoke(event);
    if (_arrowRectTransfrom) {
      Tweens::Kill(Ref<Object>(_arrowRectTransfrom));
      _arrowRectTransfrom->SetLocalPosition({});
    }
    if (_arrowCanvasGroup) _arrowCanvasGroup->SetAlpha(0);
    if (_iconTransform) _iconTransform->SetLocalScale({1, 1, 1});
  }));
}

void MineToolHolder::OnBeginDrag(const PointerEvent& event) {
  QueueInput(Bind(this, [this, event] { HandleBeginDrag(event); }));
}

void MineToolHolder::OnDrag(const PointerEvent& event) {
  QueueInput(Bind(this, [this, event] { HandleDrag(event); }));
}

void MineToolHolder::OnEndDrag(const PointerEvent& event) {
  QueueInput(Bind(this, [this, event] { HandleEndDrag(event); }));
}

void MineToolHolder::HandleBeginDrag(const PointerEvent& event) {
  // Returning before _dragging is set makes HandleDrag and HandleEndDrag ignore the rest of this
  // gesture too.
  if (GetConsumableCount() <= 0) return;
  _dragging = true;
  // Pairs with PutToolDown at the end of HandleEndDrag; a new early return between the two must
  // keep the pair whole.
  _mineField->TakeTool();
  BeginDragEvent.Invoke(event);
  if (_arrowCanvasGroup) _arrowCanvasGroup->SetAlpha(0);
  if (_arrowRectTransfrom) {
    Tweens::Kill(Ref<Object>(_arrowRectTransfrom));
    _arrowRectTransfrom->SetLocalPosition({});
  }
  if (_countTextGameObject) _countTextGameObject->SetActive(false);
  // Kept before the first move, since HandleEndDrag puts the slot back here.
  _worldPosition = Owner()->Position();
  // The slot flies over the field: drawn above the bar, and letting the pointer through to the tiles below.
  Owner()->SetAsLastSibling();
  if (_canvasGroup) _canvasGroup->SetBlocksRaycasts(false);
  // The growth to full size after an earlier drop may still run, and would pull against the new
  // scale of 1.5.
  Tweens::Kill(Ref<Object>(Owner()));
  Tweens::Scale(Owner(), 1.5f, 0.2f);
}

void MineToolHolder::HandleDrag(const PointerEvent& event) {
  if (!_dragging) return;
  DragEvent.Invoke(event);
  const Vector3 point = CameraUtility::GetWorldPositionInUi(event.Position);
  // Only X and Y follow the pointer; the slot keeps its own depth.
  Owner()->SetPosition({point.X, point.Y, Owner()->Position().Z});
  const auto tile = TileUnder(event.Position);
  // The highlight asks only for a fitting tile config. Whether anything there can be damaged is
  // tested at the drop.
  if (!IsValidMineTile(tile))
    _mineField->HideHighlight();
  else
    _mineField->ShowHighlight(tile, _mineToolType);
}

void MineToolHolder::HandleEndDrag(const PointerEvent& event) {
  if (!_dragging) return;
  _dragging = false;
  EndDragEvent.Invoke(event);

  Owner()->SetPosition(_worldPosition);
  // The slot jumps home unseen, at half size and fully transparent, then grows to 1 and fades in
  // over 0.2 seconds.
  Owner()->SetLocalScale({0.5f, 0.5f, 0.5f});
  if (_canvasGroup) {
    _canvasGroup->SetBlocksRaycasts(true);
    _canvasGroup->SetAlpha(0);
  }
  if (_countTextGameObject) _countTextGameObject->SetActive(true);
  Tweens::Kill(Ref<Object>(Owner()));
  // Filed under the owner, so that the Kill at the next drag start ends this fade together with
  // the scaling.
  if (_canvasGroup) Tweens::Fade(_canvasGroup, 1, 0.2f)->SetTarget(Owner());
  Tweens::Scale(Owner(), 1, 0.2f);

  _mineField->HideHighlight();
  Drop(event.Position);
  // Put down only after Drop, so that the field has the tool as taken while the drop is decided.
  _mineField->PutToolDown();
}

void MineToolHolder::Drop(Vector2 screenPosition) {
  const auto tile = TileUnder(screenPosition);
  if (!tile) {
    // Hidden tiles let the pointer through, so TileUnder misses them and a second search goes by
    // place. A drop that finds neither kind ends without a word.
    if (const auto veiled = VeiledTileUnder(screenPosition)) Say(OUT_OF_REACH_LOCALIZATION_KEY, *veiled);
    return;
  }
  if (IsValidMineTile(tile) && HasTargets(tile)) {
    // A drop that the field does not take, while it is busy, spends nothing.
    if (_mineField->IsProcessingApplyTool() || !_mineField->ApplyMineTool(tile, _mineToolType)) return;
    Message::Other::Event::Publish("MineEvent.TOOL_APPLY");
    SpendConsumable();
    return;
  }
  Say(WRONG_TILE_LOCALIZATION_KEY, *tile);
}

void MineToolHolder::Say(const char* key, const MineTileView& tile) const {
  ShowUiFlyingTextCommand(key, tile.CenterWorldPosition(), std::nullopt, UiElementLayer::Popup)
      .Within(_mineField ? _mineField->Area() : nullptr)
      .Execute()
      .Forget();
}

Ref<MineTileView> MineToolHolder::VeiledTileUnder(Vector2 screenPosition) const {
  if (!_mineField) return nullptr;
  const Vector2 point = CameraUtility::GetWorldPositionInUi(screenPosition).XY();
  // A point outside the field's area finds nothing, even where a tile's rectangle reaches that
  // far. Without an area this test is skipped.
  if (const auto area = _mineField->Area(); area && !area->WorldRect().Contains(point)) return nullptr;
  for (const auto& tile : _mineField->Owner()->GetComponentsInChildren<MineTileView>())
    if (tile->Tile() && tile->Tile()->Hidden() && tile->GetRect() && tile->GetRect()->WorldRect().Contains(point))
      return tile;
  return nullptr;
}

Ref<MineTileView> MineToolHolder::TileUnder(Vector2 screenPosition) const {
  const auto tiles = RaycastUtility::RaycastUi<MineTileView>(screenPosition);
  // Of several tiles hit, the first in the raycast's order is taken.
  return tiles.empty() ? nullptr : tiles.front();
}

}  // namespace Tidewell
