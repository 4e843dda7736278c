/*
 * Keeps the mine's damages and depth in the player's profile under two keys, reading and writing
 * through the pipe at each call with no copy of its own. Without a pipe, reads give an empty list
 * or 0 and writes are dropped.
 */
#include "game/mine/mine_progress_model.h"

#include "base/json/json.h"
#include "game/core/log/log.h"
#include "game/profile/models/nested_models.h"

namespace Tidewell {

class MineProgressModel final : public BaseModel, public IMineProgressModel {
public:
  using BaseModel::BaseModel;

  static constexpr char DAMAGES_KEY[] = "damages";
  static constexpr char DEPTH_KEY[] = "depth";

  // Stored as [column, row, damage]; an entry that is not three numbers cannot name a cell and is skipped.
  std::vector<MineDamage> Damages() const override {
    std::vector<MineDamage> damages;
    if (!Pipe()) return damages;
    const Json stored = Read<Json>(DAMAGES_KEY);
    if (!stored.IsArray()) return damages;
    for (const Json& entry : stored.Items()) {
      // The size is tested before the items are touched. Longer entries pass and their tail is
      // ignored: [2, 5, 1, 9] reads as column 2, row 5, damage 1.
      if (!entry.IsArray() || entry.Size() < 3 || !entry.Items()[0].IsInteger() || !entry.Items()[1].IsInteger() ||
          !entry.Items()[2].IsInteger()) {
        Log::Error("The mine skips a stored damage that is not three numbers: " + entry.ToText());
        continue;
      }
      damages.push_back({entry.Items()[0].As<int>(), entry.Items()[1].As<int>(), entry.Items()[2].As<int>()});
    }
    return damages;
  }

  void SetDamages(const std::vector<MineDamage>& damages) override {
    if (!Pipe()) return;
    // The whole stored list is replaced, so cells missing from `damages` lose their entry.
    Json stored = Json::Array();
    for (const MineDamage& damage : damages)
      stored.Add(Json::Array({Json(damage.ColumnIndex), Json(damage.RowIndex), Json(damage.Damage)}));
    Write(DAMAGES_KEY, stored);
  }

  int Depth() const override { return Pipe() ? Read<int>(DEPTH_KEY) : 0; }
  void SetDepth(int depth) override {
    if (Pipe()) Write(DEPTH_KEY, depth);
  }
};

REGISTER_LOCATION_MODEL(MineProgressModel, "mine_progress");

}  // namespace Tidewell
