/*
 * Builds colliders, grids, tilemaps and particle effects from JSON, as game content would be, and
 * checks them through their public queries. Every test turns its text into an asset, loads it and
 * works on an instance of it. Positions are mostly given in world space, so the transforms of the
 * objects are tested along with the shapes.
 */
#include "engine/assets/assets.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "engine/world/grid.h"
#include "engine/world/particle_system.h"
#include "engine/world/tilemap.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

class WorldTest : public EngineTest {
protected:
  Ref<SceneObject> Make(const std::string& json) {
    // A fresh address for each call, so that a second object in the same test is not built from
    // the asset loaded for the first.
    const std::string address = "Made" + std::to_string(++_made);
    AddAsset(address + ".json", json);
    return Assets::Load<SceneObject>(address)->Instantiate();
  }

  // Joins the names in the order the query returns them, so a comparison checks the order as well
  // as the hits.
  static std::string NamesAt(Vector2 point) {
    std::string names;
    for (const auto& collider : Physics2D::OverlapPoint(point)) names += collider->Owner()->Name();
    return names;
  }

private:
  int _made = 0;
};

TEST_F(WorldTest, PointQueryFindsEnabledShapesInAStableOrder) {
  const auto root = Make(R"({ "position": [10, 0], "children": [
    { "name": "B", "rotation": 90, "components": [{ "$type": "BoxCollider2D", "_size": [4, 1] }] },
    { "name": "C", "scale": [-2, 1], "components": [{ "$type": "CircleCollider2D", "_radius": 1, "_offset": [0.5, 0] }] },
    { "name": "P", "components": [{ "$type": "PolygonCollider2D", "_points": [[-1, -1], [3, -1], [3, 3], [2, 0.5], [-1, 0.5]] }] },
    { "name": "I", "layer": 2, "components": [{ "$type": "BoxCollider2D" }] } ] })");
  EXPECT_EQ(NamesAt({10, 0}), "BCP");
  // Turned by 90 degrees, B is 1 wide and 4 high and reaches up to 2. C is stretched only
  // sideways, to an ellipse 2 wide and 1 high on each side of its centre, so it does not reach
  // 1.5.
  EXPECT_EQ(NamesAt({10, 1.5f}), "B");
  // The negative scale mirrors the offset, which puts the centre of C at 9 and its left end at 7.
  EXPECT_EQ(NamesAt({7.5f, 0}), "C");
  // At this height the slanted edge of P is at x = 12.6, so the point lies in the narrow tip. I,
  // on layer 2, turns up in no result.
  EXPECT_EQ(NamesAt({12.9f, 2}), "P");

  root->Find("B")->SetActive(false);
  EXPECT_EQ(NamesAt({10, 0}), "CP");
  root->Find("B")->SetActive(true);
  root->Find("C")->DestroyImmediate();
  // B is first again although it was enabled last, so the order does not depend on when a collider
  // was switched on.
  EXPECT_EQ(NamesAt({10, 0}), "BP");
}

TEST_F(WorldTest, GridsMapCellsBothWays) {
  const auto grid = Make(R"({ "position": [0.3, 7], "components": [{ "$type": "Grid", "_cellSize": [1, 0.5] }] })")
                        ->GetComponent<Grid>();
  for (const CellLayout layout : EnumValues<CellLayout>()) {
    grid->SetLayout(layout);
    // Negative cells show whether coordinates are rounded down or towards zero. The corner check
    // below is the harder one, as a tiny error there would land in the neighbouring cell.
    for (const Vector2Int cell : {Vector2Int{0, 0}, {3, -5}, {-41, 17}}) {
      EXPECT_EQ(grid->WorldToCell(grid->GetCellCenterWorld(cell)), cell);
      EXPECT_EQ(grid->WorldToCell(grid->CellToWorld(cell)), cell);
    }
  }
  // Still uses the last layout of the loop. With cells of 1 by 0.5 a plain rectangular one would
  // give (1.5, 0.25), so a layout added at the end of the enum affects this line.
  EXPECT_EQ(grid->GetCellCenterLocal({1, 0}), (Vector2{0.5f, 0.5f}));
}

TEST_F(WorldTest, TilemapsArePaintedFromRowsAndByHand) {
  const auto map = Make(R"({ "components": [{ "$type": "Grid" }, { "$type": "TilemapRenderer" },
    { "$type": "Tilemap", "_palette": { "g": { "_sprite": "emoji:🌱" } }, "_origin": [5, 1], "_rows": ["g.", ".g"] }] })");
  const auto tilemap = map->GetComponent<Tilemap>();
  // The first row of text is the upper one: its "g" is at (5, 2), and that of the second row at
  // (6, 1). The list starts with the lowest row.
  EXPECT_EQ(tilemap->PaintedCells(), (std::vector<Vector2Int>{{6, 1}, {5, 2}}));
  EXPECT_EQ(map->GetComponent<Renderer>()->Bounds(), (Rect{5, 1, 2, 2}));

  tilemap->SetTile({0, 2}, tilemap->GetTile({6, 1}));
  tilemap->SetTile({6, 1}, nullptr);
  // Cells (0, 2) and (5, 2) remain, so the bounds grow to the left and also shrink to a single
  // row.
  EXPECT_EQ(map->GetComponent<Renderer>()->Bounds(), (Rect{0, 2, 6, 1}));

  EXPECT_THROW(Make(R"({ "components": [{ "$type": "Tilemap", "_rows": ["x"] }] })"), ContentError);
}

TEST_F(WorldTest, AnEffectEmitsAndThenRemovesItself) {
  const auto effect = Make(R"({ "components": [{ "$type": "ParticleSystem", "_burst": 5, "_rate": 10,
    "_lifetimes": [2, 2], "_destroyWhenDone": true }] })");
  EXPECT_EQ(effect->GetComponent<ParticleSystem>()->ParticleCount(), 5u);
  RunFor(1500ms);
  // Five from the burst and ten from one second at the given rate. Had it gone on emitting for the
  // full 1.5 seconds, there would be 20.
  EXPECT_NEAR(effect->GetComponent<ParticleSystem>()->ParticleCount(), 15, 1);
  // At 3.1 seconds the last particles, born at about 1 second, have passed their lifetime of 2, so
  // the effect can go.
  RunFor(1600ms);
  EXPECT_FALSE(Alive(effect));
}

}  // namespace
}  // namespace Tidewell
