/*
 * Writes a booster's strength as a short label and lists what is missing from booster configs.
 * Validation collects texts instead of stopping at the first problem, and each text starts with
 * the field to correct.
 */
#include "game/economy/boosters/booster_configs.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/math/scalar.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/render/sprite.h"

namespace Tidewell {

std::string BoosterLabel(BoosterLabelType type, float strength) {
  if (type == BoosterLabelType::None) return {};
  if (type == BoosterLabelType::AddAmount) return Format("+{0}", RoundToInt(strength));
  // A strength of 0.5 reads "x2". Zero cannot be inverted, so it falls through to the percentages
  // and reads "-100%".
  if (type == BoosterLabelType::MultiplierReverse && strength != 0) return Format("x{0}", RoundToInt(1 / strength));

  // The change is measured from 1, which means no effect. ReversePercents drops the sign, so 0.75
  // reads "+25%", where AddPercents gives "-25%".
  const float change = type == BoosterLabelType::ReversePercents ? std::abs(strength - 1) : strength - 1;
  // The rounding one goes to whole tens and turns the sign: 1.23 gives 0.23, then 2, then "-20%".
  const int percent =
      type == BoosterLabelType::SubstractPercentsRoundTen ? RoundToInt(change * 10) * -10 : RoundToInt(change * 100);
  // The format writes the plus sign too, so no change reads "+0%".
  return Format("{:+}%", percent);
}

namespace {

// What every booster shows the player, and what it changes.
std::vector<std::string> BoosterProblems(const IBoosterConfig& booster) {
  std::vector<std::string> problems;
  if (IsBlank(booster.TitleKey())) problems.emplace_back("_titleKey: a booster needs its title");
  if (IsBlank(booster.DescriptionKey())) problems.emplace_back("_descriptionKey: a booster needs its description");
  if (IsBlank(booster.Kind())) problems.emplace_back("_kind: a booster needs its kind");
  return problems;
}

}  // namespace

std::vector<std::string> TemporaryBoosterConfig::Validate() const { return BoosterProblems(*this); }

std::vector<std::string> ConsumableBoosterConfig::Validate() const {
  // The problems of the consumable base come first, and the booster's own are added to the same
  // list.
  std::vector<std::string> problems = ItemConsumableConfig::Validate();
  std::ranges::move(BoosterProblems(*this), std::back_inserter(problems));
  return problems;
}

std::vector<std::string> ConsumableBoosterTrait::Validate() const {
  if (IsBlank(_uid)) return {"_uid: the trait needs the uid of its booster"};
  return {};
}

REGISTER_CHECKED_STORED(TemporaryBoosterConfig);
REGISTER_CHECKED_STORED(ConsumableBoosterConfig);
REGISTER_CHECKED_STORED(ConsumableBoosterTrait);

}  // namespace Tidewell
