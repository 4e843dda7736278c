#include "game/mine/mine_grid.h"

#include <algorithm>

#include "base/async/scope_guard.h"
#include "base/math/random.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/mine/mine_messages.h"
#include "game/mine/mine_progress_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/ui/rewards/effect_utility.h"

namespace Tidewell {

void MineTile::UpdateImages(const Ref<MineTile>& top, const Ref<MineTile>& bottom, const Ref<MineTile>& left,
                            const Ref<MineTile>& right) {
  std::string key(4, '1');
  // A tile that has come up to the top row keeps the edge it had.
  const bool keepsTop = !_spriteName.empty() && !top;
  const std::array<const Ref<MineTile>*, 4> sides{&top, &right, &bottom, &left};
  for (size_t side = 0; side < sides.size(); ++side) {
    if (side == 0 && keepsTop) {
      key[0] = _spriteName[0];
      continue;
    }
    const Ref<MineTile>& neighbour = *sides[side];
    const bool same = !neighbour || neighbour->Config()->Uid() == _config->Uid();
    key[side] = same ? '1' : '0';
    _borders[side] = !same && !neighbour->Empty();
  }
  _spriteName = key;
  ShowOnView();
}

void MineGrid::Setup(uint32_t seed, Ref<IMineConfig> mineConfig, Ref<IMineProgressModel> progress) {
  _seed = seed;
  _mineConfig = std::move(mineConfig);
  _mineProgressModel = std::move(progress);
  FillRows(0, RowCount);
  ApplyDamages();
  FixGeneratedMap();
  UpdateMineTiles();
}

int MineGrid::Depth() const { return _mineProgressModel ? _mineProgressModel->Depth() : 0; }

Ref<MineTile> MineGrid::GetMineTile(int column, int row) const {
  return Inside(column, row) ? _mineTiles[column][row] : nullptr;
}

std::optional<Vector2Int> MineGrid::GetAxialPosition(const Ref<MineTile>& tile) const {
  for (int column = 0; column < ColumnCount; ++column)
    for (int row = 0; row < RowCount; ++row)
      if (tile && _mineTiles[column][row] == tile) return Vector2Int{column, row};
  return std::nullopt;
}

int MineGrid::GetDamage(int column, int row) const { return Inside(column, row) ? _damages[column][row] : 0; }

void MineGrid::SetDamage(int column, int row, int damage) {
  if (Inside(column, row)) _damages[column][row] = damage;
}

void MineGrid::FillRows(int first, int end) {
  for (int row = first; row < end; ++row) FillRow(row);
}

void MineGrid::FillRow(int row) {
  const int depth = Depth();
  const Ref<IMineDepthConfig> band = _mineConfig->GetMineDepthConfig(row + depth);
  if (!band) throw std::runtime_error("The mine has no band for the row at depth " + std::to_string(row + depth));
  // The row's seed wraps in 32 bits; stored damages name cells of this sequence.
  const auto rowSeed = static_cast<int32_t>(static_cast<uint32_t>(row) + static_cast<uint32_t>(depth) + _seed);
  Random random(static_cast<uint64_t>(static_cast<int64_t>(rowSeed)));
  for (int column = 0; column < ColumnCount; ++column) {
    const MineCellConfigs cell = band->GetConfigs(column, random);
    CreateMineTile(column, row, cell.Tile, ValidateMineItemConfig(cell.Item));
  }
}

Ref<MineItemConfig> MineGrid::ValidateMineItemConfig(const Ref<MineItemConfig>& item) const {
  if (!item || !item->OneOnScreen()) return item;
  for (const auto& column : _mineTiles)
    for (const Ref<MineTile>& tile : column)
      if (tile && tile->Item() && tile->Item()->Uid() == item->Uid()) return nullptr;
  return item;
}

void MineGrid::CreateMineTile(int column, int row, const Ref<MineTileConfig>& tile, const Ref<MineItemConfig>& item) {
  if (!Inside(column, row)) return;
  if (!tile) {
    Log::Error("The mine's band gives no rock for a cell");
    _mineTiles[column][row] = nullptr;
    return;
  }
  const auto created = New<MineTile>(tile, item);
  _mineTiles[column][row] = created;
  if (_views) created->View = _views->CreateView(created);
}

void MineGrid::DestroyMineTile(int column, int row) {
  if (!Inside(column, row)) return;
  const Ref<MineTile> tile = std::exchange(_mineTiles[column][row], nullptr);
  if (tile && tile->View && _views) _views->DestroyView(std::exchange(tile->View, nullptr));
}

void MineGrid::OpenMineTile(int column, int row) {
  DestroyMineTile(column, row);
  CreateMineTile(column, row, _openedMineTileConfig, nullptr);
}

void MineGrid::ClearRow(int row) {
  for (int column = 0; column < ColumnCount; ++column) DestroyMineTile(column, row);
}

void MineGrid::ClearRows(int first, int end) {
  for (int row = first; row < end; ++row) ClearRow(row);
}

bool MineGrid::ApplyDamage(int column, int row, int damage, bool update) {
  const Ref<MineTile> tile = GetMineTile(column, row);
  if (!tile || tile->Opened()) return false;
  tile->SetDamage(tile->Damage() + damage);
  SetDamage(column, row, tile->Damage());
  if (!tile->Empty() && tile->Damage() < tile->Hp()) return false;
  OpenMineTile(column, row);
  if (update) UpdateMineTiles();
  return true;
}

void MineGrid::ApplyDamages() {
  for (const MineDamage& damage : _mineProgressModel->Damages()) {
    // A stored cell outside the window names nothing.
    if (!Inside(damage.ColumnIndex, damage.RowIndex)) {
      Log::Error("The mine skips a stored damage outside its window");
      continue;
    }
    ApplyDamage(damage.ColumnIndex, damage.RowIndex, damage.Damage, false);
  }
}

void MineGrid::SaveDamages() const {
  std::vector<MineDamage> damages;
  for (int column = 0; column < ColumnCount; ++column)
    for (int row = 0; row < RowCount; ++row)
      if (_damages[column][row] > 0) damages.push_back({column, row, _damages[column][row]});
  UpdateModelCommand<IMineProgressModel>([damages](Ref<IMineProgressModel> model) { model->SetDamages(damages); })
      .Execute()
      .Forget();
}

void MineGrid::AddDepth(int depth) {
  UpdateModelCommand<IMineProgressModel>(
      [depth](Ref<IMineProgressModel> model) { model->SetDepth(model->Depth() + depth); })
      .Execute()
      .Forget();
  Message::Other::Event::Publish("mineDepthCounterIncreased");
  ClearRows(0, std::min(depth, RowCount));
  for (int column = 0; column < ColumnCount; ++column)
    for (int row = 0; row < RowCount; ++row) {
      _damages[column][row] = GetDamage(column, row + depth);
      _mineTiles[column][row] = GetMineTile(column, row + depth);
    }
  FillRows(std::max(RowCount - depth, 0), RowCount);
  UpdateMineTiles();
}

void MineGrid::FixGeneratedMap() {
  CheckAndFixZeroLine();
  for (int row = 1; row < RowCount; ++row) CheckAndCorrectTilesLine(row);
}

void MineGrid::CheckAndFixZeroLine() {
  for (int column = 0; column < ColumnCount; ++column) {
    const Ref<MineTile> tile = GetMineTile(column, 0);
    if (tile && (tile->Opened() || tile->Empty())) return;
  }
  const std::vector<MineDamage> damages = _mineProgressModel->Damages();
  if (damages.empty()) {
    for (int column = 0; column < ColumnCount; ++column) OpenMineTile(column, 0);
    return;
  }
  const MineDamage& first = damages.front();
  if (first.RowIndex == 0) {
    const Ref<MineTile> tile = GetMineTile(first.ColumnIndex, 0);
    if (tile && !tile->Opened()) OpenMineTile(first.ColumnIndex, 0);
    return;
  }
  for (int row = first.RowIndex - 1; row >= 0; --row) {
    const Ref<MineTile> tile = GetMineTile(first.ColumnIndex, row);
    if (tile && !tile->Opened() && !tile->Empty()) OpenMineTile(first.ColumnIndex, row);
  }
}

void MineGrid::UpdateAvailablePath() {
  for (int row = 0; row < RowCount; ++row)
    for (int column = 0; column < ColumnCount; ++column)
      if (const Ref<MineTile> tile = GetMineTile(column, row)) tile->pathFindData = MineTilePassableState::Unmarked;
  for (int column = 0; column < ColumnCount; ++column) {
    const Ref<MineTile> tile = GetMineTile(column, 0);
    if (tile && (tile->Opened() || tile->Empty())) MarkPathAt(column, 0);
  }
}

void MineGrid::MarkPathAt(int column, int row) {
  for (;; ++row) {
    const Ref<MineTile> tile = GetMineTile(column, row);
    if (!tile || tile->pathFindData != MineTilePassableState::Unmarked) return;
    if (tile->Hp() < 0) {
      tile->pathFindData = MineTilePassableState::Blocked;
      return;
    }
    tile->pathFindData = MineTilePassableState::Passable;
    MarkPathAt(column + 1, row);
    MarkPathAt(column - 1, row);
    MarkPathAt(column, row - 1);
  }
}

void MineGrid::CheckAndCorrectTilesLine(int row) {
  UpdateAvailablePath();
  for (int column = 0; column < ColumnCount; ++column) {
    const Ref<MineTile> tile = GetMineTile(column, row);
    if (tile && tile->pathFindData == MineTilePassableState::Passable) return;
  }
  for (int column = 0; column < ColumnCount; ++column) {
    const Ref<MineTile> tile = GetMineTile(column, row);
    const Ref<MineTile> above = GetMineTile(column, row - 1);
    if (tile && tile->Hp() < 0 && above && above->pathFindData == MineTilePassableState::Passable) {
      DestroyMineTile(column, row);
      CreateMineTile(column, row, _hardMineTileConfig, nullptr);
      return;
    }
  }
}

void MineGrid::UpdateMineTiles() {
  for (int column = 0; column < ColumnCount; ++column)
    for (int row = 0; row < RowCount; ++row) {
      const Ref<MineTile> tile = GetMineTile(column, row);
      if (!tile) throw std::runtime_error("The mine's window has a cell without a tile");
      if (tile->View)
        tile->View->Place({column, row},
                          {static_cast<float>(column) * CellSize, -static_cast<float>(row) * CellSize, 0});
      tile->UpdateImages(GetMineTile(column, row - 1), GetMineTile(column, row + 1), GetMineTile(column - 1, row),
                         GetMineTile(column + 1, row));
    }
  UpdateVisibilities();
}

void MineGrid::UpdateVisibilities() {
  _deltaDepth = 0;
  for (const auto& column : _mineTiles)
    for (const Ref<MineTile>& tile : column)
      if (tile) tile->SetVisible(false);
  const ScopeGuard clear([this] { _tempMineTiles.clear(); });
  for (int column = 0; column < ColumnCount; ++column) {
    const Ref<MineTile> tile = GetMineTile(column, 0);
    if (tile && tile->Empty()) ShowCross(column, 0);
  }
}

void MineGrid::ShowCross(int column, int row) {
  for (;; ++row) {
    const Ref<MineTile> tile = GetMineTile(column, row);
    if (!tile || _tempMineTiles.contains(tile.Get())) return;
    _tempMineTiles.insert(tile.Get());
    tile->SetVisible(true);
    _deltaDepth = std::max(_deltaDepth, row - 3);
    if (!tile->Empty()) return;
    ShowCross(column - 1, row);
    ShowCross(column + 1, row);
    ShowCross(column, row - 1);
  }
}

std::vector<Ref<AttachmentContainer>> MineGrid::GetAttachments(int column, int row) const {
  const Ref<MineTile> tile = GetMineTile(column, row);
  if (!tile) return {};
  std::vector<Ref<AttachmentContainer>> containers{tile->Config()->AttachmentContainer()};
  if (tile->Item()) containers.push_back(tile->Item()->AttachmentContainer());
  return containers;
}

// The first container is the rock's own; the others are what lay on it.
void MineGrid::ProcessAttachments(Vector3 worldPosition, const std::vector<Ref<AttachmentContainer>>& containers) {
  for (const Ref<AttachmentContainer>& container : containers) ProcessAttachments(worldPosition, container);
}

void MineGrid::ProcessAttachments(Vector3 worldPosition, const Ref<AttachmentContainer>& container) {
  if (!container) return;
  const auto attachments = container->GetAttachmentsOf<IItemConsumableAttachment>();
  std::vector<ConsumableAmount> rewards;
  for (const auto& attachment : attachments)
    rewards.push_back({attachment->GetItemConsumableConfig(), attachment->Count()});
  AddConsumablesCommand{.Consumables = rewards, .SourceActionName = "mine_collect"}.Execute().Forget();
  for (const auto& attachment : attachments) {
    const auto config = attachment->GetItemConsumableConfig();
    if (config && config->GetItemConsumableKind().Contains(Global::Config::Kind::OreItemKind()))
      Message::Other::MineCollectOreEvent::Publish(attachment->Count());
  }
  Message::Mine::AttachmentsProcessed::Publish(container);
  EffectUtility::CreateOverlayConsumableEffects(worldPosition, attachments, 0, false);
}

void MineGrid::ReleaseViews() {
  for (auto& column : _mineTiles)
    for (const Ref<MineTile>& tile : column)
      if (tile && tile->View) {
        if (_views) _views->DestroyView(tile->View);
        tile->View = nullptr;
      }
  _views = nullptr;
}

}  // namespace Tidewell
