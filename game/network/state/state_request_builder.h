#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.h"

namespace Tidewell {

// Packed actions, such as "set!consumables.coin!12", in the order in which the server must apply them.
using StateActions = std::vector<std::string>;

// Collects the changes of the player's state until the next write. Of several changes to one path only the last is
// kept. Any thread may call it.
class StateRequestBuilder {
public:
  static void AddSetAction(std::string_view key, const Json& value);
  static void Add2SetAction(std::string_view key, const Json& value);
  static void AddRemoveAction(std::string_view key);

  // The next batch: the actions of a failed write when there are any, else the new ones (those sealed first, each
  // batch of them alone). The count is of all that wait.
  static StateActions PeekActions();
  static size_t PeekCount();
  static StateActions PopActions();
  // Whether actions of a failed write wait to go again (they go alone, ahead of the new ones), and whether new ones do,
  // and in how many batches.
  static bool HasCachedActions();
  static bool HasNewActions();
  static size_t NewBatchCount();

  // What is filed until now goes in a batch of its own, ahead of what comes after: for the sender that sends each
  // change on its own.
  static void Seal();

  // Takes back the actions of a failed write; they go out again ahead of all newer ones.
  static void CacheActions(const StateActions& actions);

  static void Clear();

  // Told after each action is filed, outside the builder's lock.
  static void SetFiledListener(std::function<void()> listener);
};

// The text form of actions and batches.
namespace StateRequestUtility {

inline constexpr std::string_view ACTION_SEPARATOR = ")-(";

std::string Pack(std::string_view method, std::string_view key);
std::string Pack(std::string_view method, std::string_view key, const Json& value);

// A string goes bare, anything else as JSON. The result never holds the action separator.
std::string PackValue(const Json& value);

}  // namespace StateRequestUtility
}  // namespace Tidewell
