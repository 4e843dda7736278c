#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/events/subscription.h"
#include "game/services/content/preloading/base_preloader.h"

namespace Tidewell {

// The queue of preloads: one runs at a time, the most urgent first, and a more urgent newcomer pauses the one that
// runs. Nothing starts before Start.
class PreloadingModule : public virtual Object {
public:
  size_t Count() const { return _elements.size(); }
  const Ref<IPreloader>& ActivePreloader() const { return _activePreloader; }

  void Start();
  // The uid's preload ends the task. A uid is preloaded once; asking again changes its urgency, except after a
  // failure, when it is tried afresh.
  Task<> ProcessUid(const std::string& uid, PreloadingType type, Ref<PreloaderParameters> parameters);

protected:
  // The preloader of each type; none, logged, for a type that has none.
  virtual Ref<IPreloader> CreatePreloader(const std::string& uid, PreloadingType type,
                                          const Ref<PreloaderParameters>& parameters);

private:
  void TryLoadTop();
  bool TryDeactivatePreloader();
  void Recalculate();
  void OnCompletePreloader(Ref<IPreloader> preloader);
  void Remove(const Ref<IPreloader>& preloader);

  std::vector<Ref<IPreloader>> _elements;  // Waiting, paused ones too, in the order they came.
  std::map<std::string, Ref<IPreloader>> _allPreloaders;
  Ref<IPreloader> _top;
  Ref<IPreloader> _activePreloader;
  Subscription _activeCompletion;
  bool _isStarted = false;
};

}  // namespace Tidewell
