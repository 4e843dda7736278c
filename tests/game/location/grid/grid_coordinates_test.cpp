#include <unordered_set>

#include "engine/assets/assets.h"
#include "engine/scene/scene_object.h"
#include "engine/world/grid.h"
#include "game/location/grid/location_grid.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

Vector3 V(float x, float y) { return {x, y, 0}; }

class GridCoordinatesTest : public EngineTest {
protected:
  Ref<ILocationGrid> MakeGrid(const std::string& layout, Vector2 cellSize) {
    const std::string name = "Grids/" + layout + std::to_string(_grids++);
    AddAsset(name + ".json", R"({ "components": [{ "$type": "Grid", "_cellLayout": ")" + layout +
                                 R"(", "_cellSize": [)" + std::to_string(cellSize.X) + ", " +
                                 std::to_string(cellSize.Y) + R"(] }, { "$type": "TownLocationGrid" }] })");
    return Assets::Load<SceneObject>(name)->Instantiate()->GetComponent<ILocationGrid>();
  }

private:
  int _grids = 0;
};

// An axial position names the engine's cell with its two coordinates swapped and negated, both ways, and a point is
// snapped to the centre of the cell it lies in.
TEST_F(GridCoordinatesTest, AxialPositionsAndCellsAreOneAnothersMirror) {
  const auto grid = MakeGrid("Isometric", {1, 0.5f});
  const Vector3 centre = grid->GetGrid()->GetCellCenterWorld({2, -7});
  EXPECT_EQ(grid->GetAxialPosition(centre + V(0.1f, 0.05f)), (Vector2Int{7, -2}));
  EXPECT_EQ(grid->GetWorldPosition(Vector2Int{7, -2}), centre);
  EXPECT_EQ(grid->GetWorldPosition(centre), centre);
  EXPECT_EQ(grid->GetWorldPosition(centre + V(0.1f, -0.05f)), centre);
}

// A cell goes to the cell of a coarser grid that holds it, by whole ratios of the cell sizes; a finer grid gives 0.
TEST_F(GridCoordinatesTest, APositionIsCarriedToAGridOfOtherCells) {
  const auto items = MakeGrid("Isometric", {1, 0.5f});
  EXPECT_EQ(items->ConvertGridPosition({7, -5}, *MakeGrid("Isometric", {2, 1})), (Vector2Int{3, -2}));
  EXPECT_EQ(items->ConvertGridPosition({7, -5}, *MakeGrid("Isometric", {0.5f, 0.25f})), (Vector2Int{0, 0}));
  EXPECT_EQ(items->ConvertGridPosition({9, 9}, *MakeGrid("Isometric", {4, 1.5f})), (Vector2Int{2, 3}));
}

// A footprint's corners stand half a cell out from the centres of its outer cells, and its inside leaves out its
// edges.
TEST_F(GridCoordinatesTest, AFootprintsPlaneHasItsCornersHalfACellOut) {
  const auto iso = MakeGrid("Isometric", {1, 0.5f});
  const Vector3 at = iso->GetWorldPosition(Vector2Int{3, 4});
  const IsoPlane single = iso->GetDimensionsIsoPlane(at, {1, 1});
  EXPECT_EQ(single.Forward, at + V(0, 0.25f));
  EXPECT_EQ(single.Backward, at - V(0, 0.25f));
  EXPECT_EQ(single.Left, at - V(0.5f, 0));
  EXPECT_EQ(single.Right, at + V(0.5f, 0));

  const IsoPlane wide = iso->GetDimensionsIsoPlane(at, {3, 2});
  EXPECT_EQ(wide.Backward, iso->GetWorldPosition(Vector2Int{5, 5}) - V(0, 0.25f));
  EXPECT_EQ(wide.Left, iso->GetWorldPosition(Vector2Int{3, 5}) - V(0.5f, 0));
  EXPECT_EQ(wide.Right, iso->GetWorldPosition(Vector2Int{5, 4}) + V(0.5f, 0));

  const auto square = MakeGrid("Rectangle", {1, 1});
  const Vector3 corner = square->GetWorldPosition(Vector2Int{3, 4});
  const IsoPlane box = square->GetDimensionsIsoPlane(corner, {2, 2});
  EXPECT_EQ(box.Forward, square->GetWorldPosition(Vector2Int{4, 4}) + V(-0.5f, 0.5f));
  EXPECT_EQ(box.Backward, square->GetWorldPosition(Vector2Int{3, 5}) + V(0.5f, -0.5f));
  EXPECT_EQ(box.Left, square->GetWorldPosition(Vector2Int{3, 4}) + V(-0.5f, -0.5f));
  EXPECT_EQ(box.Right, square->GetWorldPosition(Vector2Int{4, 5}) + V(0.5f, 0.5f));

  EXPECT_TRUE(single.Contains(at));
  EXPECT_FALSE(single.Contains({single.Left.X, at.Y, 0}));
  EXPECT_FALSE(single.Contains({at.X, single.Forward.Y, 0}));
  EXPECT_TRUE(single.Contains({at.X, at.Y, 9}));
}

// Planes with the same corners are one key; the same corners in other places are another.
TEST_F(GridCoordinatesTest, PlanesWithTheSameCornersAreEqualAndHashAlike) {
  const IsoPlane plane{{0, 1, 0}, {0, -1, 0}, {-2, 0, 0}, {2, 0, 0}};
  const IsoPlane same = plane;
  const IsoPlane swapped{plane.Forward, plane.Backward, plane.Right, plane.Left};
  EXPECT_EQ(plane, same);
  EXPECT_EQ(std::hash<IsoPlane>{}(plane), std::hash<IsoPlane>{}(same));
  EXPECT_NE(plane, swapped);
  const std::unordered_set<IsoPlane> planes{plane, same, swapped};
  EXPECT_EQ(planes.size(), 2u);
}

}  // namespace
}  // namespace Tidewell
