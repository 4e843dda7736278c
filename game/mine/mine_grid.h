#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "base/math/vector.h"
#include "base/object/ref.h"
#include "game/mine/mine_configs.h"

namespace Tidewell {

class IItemConsumableAttachment;
class IMineProgressModel;

enum class MineTilePassableState { Unmarked, Passable, Blocked };

class MineTile;

// The picture of a tile on the screen. The grid keeps it in step with its tile.
class IMineTileView : public virtual Object {
public:
  virtual void Show(const MineTile& tile) = 0;
  // Puts the picture at its cell of the window, and names it by that cell ("Cell3_1" is column 3, row 1).
  virtual void Place(Vector2Int cell, Vector3 localPosition) = 0;
};

// Makes and takes back the pictures of the grid's tiles. Without one the grid is a model alone.
class IMineTileViews : public virtual Object {
public:
  virtual Ref<IMineTileView> CreateView(const Ref<MineTile>& tile) = 0;
  virtual void DestroyView(const Ref<IMineTileView>& view) = 0;
};

// One cell's rock and what lies on it, as the grid generated it. The key names the tile's body picture by its
// neighbours (top, right, bottom, left; "1" where the neighbour is of the same kind or missing).
class MineTile final : public virtual Object {
public:
  MineTile(Ref<MineTileConfig> config, Ref<MineItemConfig> item) : _config(std::move(config)), _item(std::move(item)) {}

  const Ref<MineTileConfig>& Config() const { return _config; }
  const Ref<MineItemConfig>& Item() const { return _item; }
  bool AlwaysVisible() const { return _config->AlwaysVisible(); }
  bool Empty() const { return _config->Empty(); }
  bool Opened() const { return _config->Opened(); }
  int Hp() const { return _config->Hp(); }
  bool Undestructable() const { return Hp() < 0; }

  int Damage() const { return _damage; }
  void SetDamage(int damage) {
    _damage = damage;
    ShowOnView();
  }
  bool ShowsCracks() const { return _damage > 0; }

  // Hidden tiles are veiled and let pointer hits through.
  bool Hidden() const { return _hidden; }
  void SetVisible(bool visible) {
    _hidden = !visible && !AlwaysVisible();
    ShowOnView();
  }

  const std::string& SpriteName() const { return _spriteName; }
  // In the order top, right, bottom, left.
  const std::array<bool, 4>& Borders() const { return _borders; }
  void UpdateImages(const Ref<MineTile>& top, const Ref<MineTile>& bottom, const Ref<MineTile>& left,
                    const Ref<MineTile>& right);

  MineTilePassableState pathFindData = MineTilePassableState::Unmarked;

  // Its picture, while the grid is on the screen.
  Ref<IMineTileView> View;

private:
  void ShowOnView() const {
    if (View) View->Show(*this);
  }

  Ref<MineTileConfig> _config;
  Ref<MineItemConfig> _item;
  int _damage = 0;
  bool _hidden = false;
  std::string _spriteName;
  std::array<bool, 4> _borders{};
};

// The mine's window: 8 by 8 cells over endless rock, column 0 at the left and row 0 at the top. Every row is drawn
// from its absolute row and the player's seed, so only the damages and the depth are stored.
class MineGrid final : public virtual Object {
public:
  static constexpr int ColumnCount = 8;
  static constexpr int RowCount = 8;
  static constexpr float CellSize = 182.0f;

  MineGrid(Ref<MineTileConfig> openedMineTileConfig, Ref<MineTileConfig> hardMineTileConfig)
      : _openedMineTileConfig(std::move(openedMineTileConfig)), _hardMineTileConfig(std::move(hardMineTileConfig)) {}

  // Set before `Setup` to show the grid.
  void SetViews(Ref<IMineTileViews> views) { _views = std::move(views); }
  // Hands every tile's picture back and forgets the views, which hold the grid in turn.
  void ReleaseViews();

  // Fills the window, applies the stored damages and opens a way in and down.
  void Setup(uint32_t seed, Ref<IMineConfig> mineConfig, Ref<IMineProgressModel> progress);

  Ref<MineTile> GetMineTile(int column, int row) const;
  std::optional<Vector2Int> GetAxialPosition(const Ref<MineTile>& tile) const;
  int GetDamage(int column, int row) const;

  // True when the tile broke; it is then an opened cell.
  bool ApplyDamage(int column, int row, int damage, bool update);
  void SaveDamages() const;
  void AddDepth(int depth);

  // The rows to slide down after the last action, so that the deepest seen row rests at row 3.
  int DeltaDepth() const { return _deltaDepth; }

  void UpdateMineTiles();
  void UpdateVisibilities();

  // The rewards of a cell: the rock's container, then its item's.
  std::vector<Ref<AttachmentContainer>> GetAttachments(int column, int row) const;

  // Pays a container: the goods go to the counters, each ore is announced, and the icons fly from `worldPosition`.
  // The field names what they were.
  static void ProcessAttachments(Vector3 worldPosition, const Ref<AttachmentContainer>& container);
  static void ProcessAttachments(Vector3 worldPosition, const std::vector<Ref<AttachmentContainer>>& containers);

  void OpenMineTile(int column, int row);
  void ClearRow(int row);
  void ClearRows(int first, int end);
  void FillRows(int first, int end);

private:
  static bool Inside(int column, int row) { return column >= 0 && column < ColumnCount && row >= 0 && row < RowCount; }

  void FillRow(int row);
  Ref<MineItemConfig> ValidateMineItemConfig(const Ref<MineItemConfig>& item) const;
  void CreateMineTile(int column, int row, const Ref<MineTileConfig>& tile, const Ref<MineItemConfig>& item);
  void DestroyMineTile(int column, int row);
  void SetDamage(int column, int row, int damage);
  void ApplyDamages();
  void FixGeneratedMap();
  void CheckAndFixZeroLine();
  void CheckAndCorrectTilesLine(int row);
  void UpdateAvailablePath();
  void MarkPathAt(int column, int row);
  void ShowCross(int column, int row);
  int Depth() const;

  std::array<std::array<int, RowCount>, ColumnCount> _damages{};
  std::array<std::array<Ref<MineTile>, RowCount>, ColumnCount> _mineTiles{};
  std::set<const MineTile*> _tempMineTiles;
  Ref<IMineConfig> _mineConfig;
  Ref<IMineProgressModel> _mineProgressModel;
  uint32_t _seed = 0;
  Ref<MineTileConfig> _openedMineTileConfig;
  Ref<MineTileConfig> _hardMineTileConfig;
  int _deltaDepth = 0;
  Ref<IMineTileViews> _views;
};

}  // namespace Tidewell
