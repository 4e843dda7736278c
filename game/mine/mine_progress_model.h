#pragma once

#include <vector>

#include "game/profile/models/base_model.h"

namespace Tidewell {

// The damage dealt to one cell of the mine's window; column and row count from the top left.
struct MineDamage {
  int ColumnIndex = 0;
  int RowIndex = 0;
  int Damage = 0;

  bool operator==(const MineDamage&) const = default;
};

// All the mine keeps: the damages of its window, and how many rows the window has gone down.
class IMineProgressModel : public virtual IModel {
public:
  virtual std::vector<MineDamage> Damages() const = 0;
  virtual void SetDamages(const std::vector<MineDamage>& damages) = 0;
  virtual int Depth() const = 0;
  virtual void SetDepth(int depth) = 0;
};

}  // namespace Tidewell
