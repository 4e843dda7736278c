/*
 * Reads the whole list from the state at each call, and writes it back whole when a text is added.
 */
#include "game/profile/player/strings_collection_model.h"

#include <algorithm>

namespace Tidewell {

std::vector<std::string> StringsCollectionModel::Strings() const {
  return Pipe()->Read<std::vector<std::string>>(ModelPath());
}

void StringsCollectionModel::Add(const std::string& key) {
  std::vector<std::string> strings = Strings();
  // A repeat returns here, before anything is written.
  if (std::ranges::find(strings, key) != strings.end()) return;
  strings.push_back(key);
  Pipe()->TryWrite(ModelPath(), strings);
}

}  // namespace Tidewell
