/*
 * Turns the digits of a player id into the mine's seed.
 */
#include "game/mine/show_mine_popup_command.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Tidewell {

uint32_t ShowMinePopupCommand::CreateSeed(std::string_view playerId) {
  const auto isDigit = [](char letter) { return std::isdigit(static_cast<unsigned char>(letter)) != 0; };
  // The id "ab12c34" gives the run "12"; later digits are not read.
  const auto first = std::find_if(playerId.begin(), playerId.end(), isDigit);
  const auto end = std::find_if_not(first, playerId.end(), isDigit);
  uint64_t number = 0;
  const auto [last, error] = std::from_chars(std::to_address(first), std::to_address(end), number);
  if (first == end || error != std::errc() || last != std::to_address(end)) return 0;
  // The cast drops the upper half: 4294967301 becomes 5.
  return static_cast<uint32_t>(number);
}

}  // namespace Tidewell
