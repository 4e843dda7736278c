#include "game/mine/mine_field.h"

#include <algorithm>
#include <utility>

#include "base/async/scope_guard.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/raw_image.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/mine/mine_messages.h"
#include "game/mine/mine_popup.h"
#include "game/mine/mine_views.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {
namespace {

Ref<MineTileView> ViewOf(const Ref<MineTile>& tile) { return tile ? As<MineTileView>(tile->View) : nullptr; }

Vector3 CenterOf(const Ref<MineTile>& tile) {
  const auto view = ViewOf(tile);
  return view ? view->CenterWorldPosition() : Vector3{};
}

const char* EventToolUid(MineToolType type) {
  switch (type) {
    case MineToolType::Pickaxe:
      return "i_pickaxe";
    case MineToolType::SmallDynamite:
      return "i_dynamite";
    case MineToolType::BigDynamite:
      return "i_dynamite_2";
    default:
      return nullptr;
  }
}

void LogUnknownType(MineToolType type) {
  Log::Error(fmt::format("Unknown argument \"{0}\": \"{1}\"!", "mineToolType", static_cast<int>(type)));
}

}  // namespace

REGISTER_STORED(MineField);

void MineField::OnEnable() { WhileEnabled(Loop::On(Stage::FixedFrame).Subscribe(this, &MineField::OnFixedFrame)); }

// A field closed in the middle of its work no longer holds the popup open.
void MineField::OnDestroy() {
  if (_isProcessingApplyTool || _isOpeningChest) Message::Input::IgnoreCloseWindow::Publish(false);
  // The grid and its pictures hold each other and this field: let go of them with the popup.
  if (const auto grid = std::exchange(_mineGrid, nullptr)) grid->ReleaseViews();
  _highlightFactory.Forget();
}

double MineField::Now() const { return TotalSeconds(Time::GameTime()); }

void MineField::OnFixedFrame() {
  _interactable = _idleTime <= Now();
  if (_canvasGroup) _canvasGroup->SetInteractable(_interactable);
}

bool MineField::IsInteractable() const { return _interactable; }

void MineField::Setup(uint32_t seed, Ref<IMineConfig> mineConfig, Ref<IMineProgressModel> mineProgressModel) {
  _mineGrid = New<Tidewell::MineGrid>(_openedMineTileConfig, _hardMineTileConfig);
  _mineGrid->SetViews(Ref<MineField>(this));
  _mineGrid->Setup(seed, std::move(mineConfig), std::move(mineProgressModel));
}

Ref<IMineTileView> MineField::CreateView(const Ref<MineTile>& tile) {
  if (!_mineTileFactory) return nullptr;
  return _mineTileFactory->Create({tile, Weak<MineField>(Ref<MineField>(this)), _mineItemFactory},
                                  _mineGridRectTransform);
}

void MineField::DestroyView(const Ref<IMineTileView>& view) {
  if (const auto tile = As<MineTileView>(view); tile && _mineTileFactory) _mineTileFactory->Destroy(tile);
}

std::optional<Vector2Int> MineField::FindCell(const Ref<MineTileView>& tile) const {
  if (!tile || !_mineGrid) return std::nullopt;
  return _mineGrid->GetAxialPosition(tile->Tile());
}

Vector3 MineField::CellCenter(int column, int row) const {
  return _mineGrid ? CenterOf(_mineGrid->GetMineTile(column, row)) : Vector3{};
}

Ref<RectTransform> MineField::Area() const { return Owner() ? Owner()->GetRect() : nullptr; }

Ref<MineToolConfig> MineField::ToolConfig(MineToolType type) const {
  switch (type) {
    case MineToolType::Pickaxe:
      return _pickaxeMineToolConfig;
    case MineToolType::SmallDynamite:
      return _smallDynamiteMineToolConfig;
    case MineToolType::BigDynamite:
      return _bigDynamiteMineToolConfig;
    case MineToolType::Powder:
      return _powderMineToolConfig;
  }
  LogUnknownType(type);
  return nullptr;
}

std::vector<MineTarget> MineField::GetTargets(const Ref<MineTileView>& tile, MineToolType type) const {
  const auto cell = FindCell(tile);
  return cell ? GetTargets(cell->X, cell->Y, type) : std::vector<MineTarget>{};
}

std::vector<MineTarget> MineField::GetTargets(int column, int row, MineToolType type) const {
  const auto config = ToolConfig(type);
  return config ? GetTargets(column, row, *config) : std::vector<MineTarget>{};
}

std::vector<MineTarget> MineField::GetTargets(int column, int row, const MineToolConfig& config) const {
  return _mineGrid ? GetMineTargets(*_mineGrid, column, row, config) : std::vector<MineTarget>{};
}

bool MineField::ApplyMineTool(const Ref<MineTileView>& tile, MineToolType type) {
  if (!IsInteractable() || _isOpeningChest) return false;
  const auto cell = FindCell(tile);
  if (!cell) return false;
  ApplyMineTool(cell->X, cell->Y, type);
  return true;
}

void MineField::ApplyMineTool(int column, int row, MineToolType type) {
  _isProcessingApplyTool = true;
  Message::Input::IgnoreCloseWindow::Publish(true);
  ApplyRoutine(column, row, type).Forget();
}

Task<> MineField::ApplyRoutine(int column, int row, MineToolType type) {
  if (_actionCount++ == 0) _dugOut.clear();
  const Ref<MineTile> tile = _mineGrid ? _mineGrid->GetMineTile(column, row) : nullptr;
  const Ref<MineToolConfig> config = ToolConfig(type);
  // An application that finds nothing to work on ends at once, as one that hit nothing.
  if (tile && config) {
    if (type == MineToolType::Powder) {
      AddDamages(column, row, config, type, _explosionMineEffectPrefab);
    } else {
      const auto [prefab, delay] = type == MineToolType::Pickaxe ? std::pair{_pickaxeMineEffectPrefab, _pickaxeDelay}
                                   : type == MineToolType::SmallDynamite
                                       ? std::pair{_smallDynamiteMineEffectPrefab, _smallDynamiteDelay}
                                       : std::pair{_bigDynamiteMineEffectPrefab, _bigDynamiteDelay};
      CreateMineEffect(prefab, CenterOf(tile), _externalEffectsTransform);
      UpdateIdleTime(delay);
      if (delay > 0) co_await Delay(FromSeconds(delay), Lifetime());
      AddDamages(column, row, config, type, type == MineToolType::Pickaxe ? nullptr : _explosionMineEffectPrefab);
      Message::Other::MineEvent::Publish("MineEvent.TOOL_APPLY", EventToolUid(type));
    }
    co_await WaitIdleTime();
  }
  if (--_actionCount > 0) co_return;
  _dugOut.clear();
  if (_mineGrid && _mineGrid->DeltaDepth() > 0 && _toolsInHand == 0) co_await AddDepth(_mineGrid->DeltaDepth());
  EndApplication(type);
}

void MineField::TakeTool() { ++_toolsInHand; }

void MineField::PutToolDown() {
  if (_toolsInHand > 0) --_toolsInHand;
  if (_toolsInHand == 0 && !_isProcessingApplyTool && _mineGrid && _mineGrid->DeltaDepth() > 0)
    AddPendingDepth().Forget();
}

// The slide that waited for a tool put down without being used: busy as an application is, and closing held off.
Task<> MineField::AddPendingDepth() {
  _isProcessingApplyTool = true;
  Message::Input::IgnoreCloseWindow::Publish(true);
  co_await AddDepth(_mineGrid->DeltaDepth());
  _mineGrid->SaveDamages();
  _isProcessingApplyTool = false;
  Message::Input::IgnoreCloseWindow::Publish(false);
}

void MineField::EndApplication(MineToolType type) {
  if (_mineGrid) _mineGrid->SaveDamages();
  _isProcessingApplyTool = false;
  Message::Mine::ToolEffectImplemented::Publish(type);
  Message::Input::IgnoreCloseWindow::Publish(false);
}

// All the targets are found before any is hit; each ring outwards is hit a step later.
void MineField::AddDamages(int column, int row, Ref<MineToolConfig> config, MineToolType type,
                           Ref<MineEffect> explosion) {
  for (const MineTarget& target : GetTargets(column, row, *config))
    AddDamage(target.ColumnIndex, target.RowIndex, config->Damage(), _stepDelay * static_cast<float>(target.Distance),
              type, explosion);
}

void MineField::AddDamage(int column, int row, int damage, float delay, MineToolType type, Ref<MineEffect> explosion) {
  const float blast = explosion ? explosion->Duration() : 0;
  _idleTime = std::max(_idleTime, Now() + delay + blast);
  DamageRoutine(column, row, damage, delay, type, std::move(explosion)).Forget();
}

Task<> MineField::DamageRoutine(int column, int row, int damage, float delay, MineToolType type,
                                Ref<MineEffect> explosion) {
  if (delay > 0) co_await Delay(FromSeconds(delay), Lifetime());
  const Ref<MineTile> tile = _mineGrid->GetMineTile(column, row);
  if (!tile) co_return;
  if (explosion) CreateMineEffect(explosion, CenterOf(tile), _internalEffectsTransform);
  if (tile->Empty()) co_return;

  const Ref<MineToolConfig> foundTool = As<MineToolConfig>(tile->Item());
  const std::vector<Ref<AttachmentContainer>> attachments = _mineGrid->GetAttachments(column, row);
  const Ref<MineTileView> view = ViewOf(tile);
  const Vector3 center = CenterOf(tile);
  const Ref<MineEffect> destroyEffect = view ? view->DestroyMineEffectPrefab() : nullptr;

  const bool destroyed = _mineGrid->ApplyDamage(column, row, damage, true);
  _mineGrid->SaveDamages();
  if (!destroyed) co_return;
  MineGrid::ProcessAttachments(center, attachments);
  TellDugOut(center, attachments);
  if (destroyEffect) CreateMineEffect(destroyEffect, center, _internalEffectsTransform);
  if (foundTool && foundTool->AutoApply()) ApplyMineTool(column, row, foundTool->MineToolType());
  Message::Mine::TileDestroyed::Publish(type);
}

void MineField::CreateMineEffect(const Ref<MineEffect>& prefab, Vector3 worldPosition, const Ref<SceneObject>& parent) {
  if (!prefab) return;
  UpdateIdleTime(prefab->Duration());
  EffectRoutine(prefab, worldPosition, parent).Forget();
}

Task<> MineField::EffectRoutine(Ref<MineEffect> prefab, Vector3 worldPosition, Ref<SceneObject> parent) {
  if (!_mineEffectFactory) co_return;
  const Ref<MineEffect> effect = _mineEffectFactory->Create({prefab, worldPosition, parent});
  if (!effect) co_return;
  co_await effect->PlayRoutine();
  if (Alive(_mineEffectFactory)) _mineEffectFactory->Destroy(effect);
}

void MineField::UpdateIdleTime(float seconds) { _idleTime = std::max(_idleTime, Now() + seconds); }

Task<> MineField::WaitIdleTime() {
  while (_idleTime > Now()) co_await NextFrame(Lifetime());
}

// The rock slides up as the backdrop scrolls; then the grid moves its rows and the picture jumps back unseen.
Task<> MineField::AddDepth(int depth) {
  UpdateIdleTime(_shiftDuration);
  for (const Ref<RawImage>& background : _backgroundRawImages) {
    if (!background) continue;
    const float end = background->UvRect().Y - _shiftProgress * static_cast<float>(depth);
    Tweens::To<float>(
        background, [background] { return background->UvRect().Y; },
        [background](float y) {
          Rect uv = background->UvRect();
          uv.Y = y;
          background->SetUvRect(uv);
        },
        end, _shiftDuration);
  }
  const Ref<RectTransform> rect = _mineGridRectTransform ? _mineGridRectTransform->GetRect() : nullptr;
  if (rect) {
    const Vector2 start = rect->AnchoredPosition();
    co_await Tweens::AnchorPos(rect, {start.X, start.Y + static_cast<float>(depth) * MineGrid::CellSize},
                               _shiftDuration)
        ->WaitForEnd(Lifetime());
    _mineGrid->AddDepth(depth);
    rect->SetAnchoredPosition(start);
  } else {
    _mineGrid->AddDepth(depth);
  }
}

void MineField::ProcessClick(const Ref<MineTileView>& tile) {
  // One chest at a time, and none while a tool works: its cell may move or break meanwhile.
  if (!IsInteractable() || _isProcessingApplyTool || _isOpeningChest || _payingForChest.IsBusy()) return;
  const auto container = As<MineContainer>(tile->MineItem());
  if (!container) {
    if (tile->MineItem()) ShowItemHint(*tile);
    return;
  }
  const ConsumableInfo cost = container->Cost();
  if (cost.Count < 1) {
    OpenChest(tile).Forget();
    return;
  }
  const auto model = New<OpenMineChestPopupModel>();
  model->OpenCost = cost;
  model->OnOpened = [field = Weak<MineField>(Ref<MineField>(this)), tile, cost] {
    if (const auto self = field.Lock()) self->PayAndOpen(tile, cost).Forget();
  };
  ShowElementCommand(model, true).Execute().Forget();
}

// A tap on what lies in the rock names it and says how it is taken; a cell whose content pays nothing of its own only
// says to drag a tool.
void MineField::ShowItemHint(const MineTileView& tile) const {
  std::optional<ValuePair> name;
  if (const auto config = tile.MineItem()->MineItemConfig(); config && config->AttachmentContainer())
    for (const auto& attachment : config->AttachmentContainer()->GetAttachments())
      if (const auto good = As<IItemConsumableAttachment>(attachment); good && good->GetItemConsumableConfig()) {
        name = ValuePair{"name",
                         Global::Localization::Masks::GetKey(Global::Localization::Masks::CONSUMABLE_NAME,
                                                             good->GetItemConsumableConfig()->Uid()),
                         true};
        break;
      }
  ShowUiFlyingTextCommand(name ? DIG_OUT_HINT_KEY : DRAG_TOOL_HINT_KEY, tile.CenterWorldPosition(), name,
                          UiElementLayer::Popup)
      .Within(Area())
      .Execute()
      .Forget();
}

Task<> MineField::PayAndOpen(Ref<MineTileView> tile, ConsumableInfo cost) {
  const auto paying = _payingForChest.TryHold();
  if (!paying || _isOpeningChest) co_return;
  const Ref<MineTile> model = tile->Tile();
  const Weak<MineField> field = Ref<MineField>(this);
  const Task<> payment = SpendConsumablesCommand{
      .Consumables = {cost},
      .SpendReason = "mine_open_chest",
      .DisablePopup = true,
      .BreakAfterBankPurchase = true,
      .StillWanted = [field, tile, model] {
        return Alive(field.Lock()) && Alive(tile) && tile->Tile() == model;
      }}.Execute();
  co_await payment.Settled();
  // A payment cut short, or sent to the bank and given up, opens nothing.
  if (!payment.IsSucceeded()) co_return;
  co_await OpenChest(tile);
}

Task<> MineField::OpenChest(Ref<MineTileView> tile) {
  const auto container = As<MineContainer>(tile->MineItem());
  const Ref<MineTile> model = tile->Tile();
  if (!container || !model || !FindCell(tile)) co_return;
  _isOpeningChest = true;
  Message::Input::IgnoreCloseWindow::Publish(true);
  const ScopeGuard done([this] {
    _isOpeningChest = false;
    Message::Input::IgnoreCloseWindow::Publish(false);
  });
  tile->Owner()->SetAsLastSibling();
  UpdateIdleTime(container->TriggerOpening());
  co_await WaitIdleTime();
  // The cell is looked up again: it pays only while its chest still lies where it was tapped.
  const auto cell = _mineGrid->GetAxialPosition(model);
  if (!cell || tile->Tile() != model) co_return;
  MineGrid::ProcessAttachments(tile->CenterWorldPosition(), model->Config()->AttachmentContainer());
  MineGrid::ProcessAttachments(container->CenterWorldPosition(), model->Item()->AttachmentContainer());
  _dugOut.clear();
  TellDugOut(container->CenterWorldPosition(),
             {model->Config()->AttachmentContainer(), model->Item()->AttachmentContainer()});
  _mineGrid->ApplyDamage(cell->X, cell->Y, 1, true);
  _mineGrid->SaveDamages();
  Message::Other::MineEvent::Publish("MineEvent.TOOL_APPLY", CHEST_TOOL_UID);
}

// One line over the first cell that gave names all that the application has dug out so far, coins and experience too:
// the popup covers their counters, and the others say nothing of the good's name. A blast's later cells say the line
// again with their gains added, in its place.
void MineField::TellDugOut(Vector3 worldPosition, const std::vector<Ref<AttachmentContainer>>& containers) {
  if (_dugOut.empty()) _dugOutAt = worldPosition;
  for (const Ref<AttachmentContainer>& container : containers)
    if (container)
      for (const auto& attachment : container->GetAttachmentsOf<IItemConsumableAttachment>())
        EffectUtility::Tally(_dugOut, attachment->GetItemConsumableConfig(), attachment->Count());
  if (std::exchange(_isDugOutDue, true)) return;
  SayDugOut().Forget();
}

// Once a frame, for all the cells that broke in it: a ring of a blast breaks together.
Task<> MineField::SayDugOut() {
  const ScopeGuard said([this] { _isDugOutDue = false; });
  co_await NextFrame(Lifetime());
  const std::string goods = EffectUtility::InWords(_dugOut);
  if (goods.empty()) co_return;
  ShowUiFlyingTextCommand(DUG_OUT_KEY, _dugOutAt, ValuePair("goods", goods), UiElementLayer::Popup)
      .Within(Area())
      .Execute()
      .Forget();
}

void MineField::ShowHighlight(const Ref<MineTileView>& tile, MineToolType type) {
  if (!IsInteractable()) return;
  const auto cell = FindCell(tile);
  if (!cell || type == MineToolType::Powder) return;
  if (const auto config = ToolConfig(type)) ShowHighlight(cell->X, cell->Y, *config);
}

void MineField::ShowHighlight(int column, int row, const MineToolConfig& config) {
  HideHighlight();
  for (const Vector2Int& offset : config.Positions())
    if (const auto tile = _mineGrid->GetMineTile(column + offset.X, row + offset.Y))
      _highlights.push_back(_highlightFactory.Create(CenterOf(tile)));
}

void MineField::HideHighlight() {
  for (const Ref<SceneObject>& highlight : _highlights) _highlightFactory.Destroy(highlight);
  _highlights.clear();
}

}  // namespace Tidewell
