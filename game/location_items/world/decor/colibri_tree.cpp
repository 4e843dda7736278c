/*
 * Shares the player's hummingbirds out among the trees on the map and moves the trees on together
 * once all are full. Each state registers with the provider on entering, and the provider keeps an
 * entry per tree with the birds it shows. Birds reach a tree when enough trees have registered or
 * when a consumables update names one; the entry then records the bird and passes it through the
 * state to the view, which picks the skin.
 */
#include "game/location_items/world/decor/colibri_tree.h"

#include <algorithm>

#include "engine/animation/skeleton/skeleton.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

REGISTER_STORED(ColibriTreeStateConfig);
REGISTER_STORED(ColibriTreeView);
REGISTER_STORED(ColibriTreeProvider);

Ref<IState> ColibriTreeStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<ColibriTreeState>(model, item);
}

void ColibriTreeView::ActivateColibri(const std::string& uid) {
  if (!_skeletonAnimation) return;
  // Read before the object is switched on, so the answer reflects an earlier bird and not anything
  // that activation does to the skeleton.
  const bool hadSkin = !_skeletonAnimation->GetSkeleton()->Skin().empty();
  _skeletonAnimation->Owner()->SetActive(true);
  // A skin already worn means a bird came before, so whichever uid comes now, the tree takes the
  // shared skin.
  if (hadSkin) return _skeletonAnimation->GetSkeleton()->SetSkin(_bothColibriesSkinName);
  const auto found = std::ranges::find(_colibriAnimationsDatas, uid, &ColibriAnimationsData::Uid);
  // A uid with no entry in the data leaves the skeleton switched on with its skin unchanged.
  if (found != _colibriAnimationsDatas.end()) _skeletonAnimation->GetSkeleton()->SetSkin(found->SkinName());
}

Task<> ColibriTreeState::OnEnter() {
  const auto provider = co_await Session::Provider::RunAndGet<IColibriTreeProvider>();
  // The state may have been left during the wait. Registering it then would put a tree in the list
  // after its OnExit had already run, with nothing to take it out.
  if (provider && IsEntered()) provider->RegisterState(Ref<ColibriTreeState>(this));
}

void ColibriTreeState::OnExit() {
  if (const auto provider = Session::Provider::TryGet<IColibriTreeProvider>())
    provider->UnregisterState(Ref<ColibriTreeState>(this));
}

bool ColibriTreeEntry::BothColibriActive() const {
  // Full means every kind the config names, however many that is; a tree that names none counts as
  // full.
  return std::ranges::all_of(Tree->ConsumableUids(), [&](const std::string& uid) { return Contains(Active, uid); });
}

bool ColibriTreeEntry::CanActivateColibri(const std::string& uid) const {
  return !BothColibriActive() && !Contains(Active, uid);
}

void ColibriTreeEntry::ActivateColibri(const std::string& uid) {
  Tree->ActivateColibri(uid);
  Active.push_back(uid);
}

Task<> ColibriTreeProvider::OnRun() {
  _colibriTrees.clear();
  _disposable += Message::Other::UpdateConsumables::Subscribe(
      this,
      [this](const Message::Other::UpdateConsumables& update) {
        // Each entry gives a bird to at most one tree. If two trees both lack the bird, the
        // earlier one takes it and the break leaves the later one waiting for another entry.
        for (const auto& change : update.Consumables) {
          if (!change.Config) continue;
          const std::string& uid = change.Config->Uid();
          for (ColibriTreeEntry& entry : _colibriTrees)
            if (Contains(entry.Tree->ConsumableUids(), uid) && entry.CanActivateColibri(uid)) {
              entry.ActivateColibri(uid);
              break;
            }
        }
        // Checked after the whole list and outside the loop over the trees, because leaving
        // empties that very list.
        CheckAllColibriesActive();
      },
      0);
  _disposable += Message::Location::Event::LoadComplete::Subscribe(
      this,
      [this] {
        const auto provider = Items();
        if (!provider) return;
        const auto items = provider->GetLocationItems();
        // Any one tree in this state is enough to learn the kind; its uid then fetches all items
        // of that kind.
        const auto first = std::ranges::find_if(
            items, [](const Ref<ILocationItem>& item) { return item && Is<ColibriTreeState>(item->ActiveState()); });
        if (first == items.end()) return;
        const auto kind = provider->TryGetLocationItems((*first)->Model()->Uid());
        // If one of them has already moved on to another state, the registered trees follow it. If
        // all are still here, there is nothing to catch up on.
        if (std::ranges::all_of(
                kind, [](const Ref<ILocationItem>& item) { return Is<ColibriTreeState>(item->ActiveState()); }))
          return;
        LeaveAll();
      },
      0);
  co_return;
}

// Taken when first needed: the town starts this provider before its items.
const Ref<ILocationItemsProvider>& ColibriTreeProvider::Items() {
  if (!_locationItemsProvider) _locationItemsProvider = Session::Provider::TryGet<ILocationItemsProvider>();
  return _locationItemsProvider;
}

void ColibriTreeProvider::OnRelease() {
  _colibriTrees.clear();
  _locationItemsProvider = nullptr;
  _disposable.Clear();
}

void ColibriTreeProvider::RegisterState(const Ref<ColibriTreeState>& tree) {
  _colibriTrees.push_back({tree, {}});
  const auto item = tree->Parent();
  if (!item || !item->Model()) return;
  // Waits for the whole kind: with three such items on the map, the first two trees just join the
  // list and the third starts the sharing. Without an items provider the count is 0, so sharing
  // starts at once.
  if (_colibriTrees.size() >= GetViewsCount(item->Model()->Uid())) PrepareColibriTrees();
}

void ColibriTreeProvider::UnregisterState(const Ref<ColibriTreeState>& tree) {
  std::erase_if(_colibriTrees, [&](const ColibriTreeEntry& entry) { return entry.Tree == tree; });
}

size_t ColibriTreeProvider::GetViewsCount(const std::string& uid) {
  const auto provider = Items();
  return provider ? provider->TryGetLocationItems(uid).size() : 0;
}

// Earlier trees are served first, so birds of one kind fill the trees in the order they came. Trees that come one
// after another prepare again, and a bird that a tree shows already stays one bird.
void ColibriTreeProvider::PrepareColibriTrees() {
  for (size_t index = 0; index < _colibriTrees.size(); ++index) {
    ColibriTreeEntry& entry = _colibriTrees[index];
    for (const std::string& uid : entry.Tree->ConsumableUids()) {
      if (Contains(entry.Active, uid)) continue;
      int shownElsewhere = 0;
      for (size_t other = 0; other < _colibriTrees.size(); ++other)
        if (other != index) shownElsewhere += static_cast<int>(std::ranges::count(_colibriTrees[other].Active, uid));
      // With one bird held and two trees, the first sees 1 - 0 = 1 and takes it, the second sees 1
      // - 1 = 0 and goes without. With two held, both get one.
      if (ConsumableUtility::GetConsumableCount(uid) - shownElsewhere >= 1) entry.ActivateColibri(uid);
    }
  }
}

void ColibriTreeProvider::CheckAllColibriesActive() {
  // The empty check matters because all_of is true for an empty list.
  if (_colibriTrees.empty() || !std::ranges::all_of(_colibriTrees, &ColibriTreeEntry::BothColibriActive)) return;
  LeaveAll();
}

// The trees are gone from the list as they start to leave: the rewards that follow change the consumables again.
void ColibriTreeProvider::LeaveAll() {
  // Leaving can lead to UnregisterState, which erases from _colibriTrees. Walking a separate list
  // keeps the loop valid, and its references keep the trees alive meanwhile.
  const auto trees = std::exchange(_colibriTrees, {});
  for (const ColibriTreeEntry& entry : trees) entry.Tree->Leave();
}

}  // namespace Tidewell
