#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/events/subscription.h"
#include "base/math/vector.h"

namespace Tidewell {

class ILocationItem;

// Timed hint pointers over the items and cells of the current location.
class ILocationPointersController : public virtual Object {
public:
  virtual void Show(Ref<ILocationItem> locationItem, std::string uid, float hideTimeout) = 0;
  virtual void HideLocationItemPointer(std::string uid) = 0;
};

// Turns requests for timed pointers into the simple pointer module's messages, and takes an item's pointer away when
// the item changes state, leaves, or opens something of its own. An item that is not fully seen, such as one under
// fog, gets its pointer on its cell.
class LocationPointersController final : public ILocationPointersController {
public:
  void Initialize();
  void Release();

  void Show(Ref<ILocationItem> locationItem, std::string uid, float hideTimeout) override;
  void HideLocationItemPointer(std::string uid) override { HideItemPointer(std::move(uid)).Forget(); }

private:
  Task<> ShowOnItem(Ref<ILocationItem> item, std::string alias, float timeout, std::string pivotId);
  Task<> ShowOnCell(Vector2Int cell, std::string alias, float timeout, std::string pivotId);
  // Both kinds under the alias go, so that an old timeout never takes a new pointer away.
  Task<> HideBoth(std::string alias);
  Task<> HideItemPointer(std::string alias);
  Task<> HideLocationCoordinatesPointer(std::string alias);
  void HideLocationItemPointerByItemUid(const std::string& itemUid);
  static Vector2Int ClampPointerPosition(Vector2Int cell);
  void CancelTimeout(const std::string& alias);
  static void AnswerTurn(const std::string& alias);
  Task<> HideAfter(std::string alias, float timeout, bool isItem);

  Subscriptions _compositeDisposable;
  std::vector<std::pair<std::string, Ref<ILocationItem>>> _locationItemPointers;  // In the order they came.
  std::vector<std::string> _locationCoordinatesPointerAliases;
  std::map<std::string, std::shared_ptr<CancellationSource>> _cancellationTokensByAlias;
};

}  // namespace Tidewell
