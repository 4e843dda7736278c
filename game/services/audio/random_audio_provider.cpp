/*
 * Plays random clips in an endless loop that starts when a location has loaded and ends when the
 * provider's release cancels its token.
 */
#include "game/services/audio/random_audio_provider.h"

#include "engine/loop/engine.h"
#include "game/core/tasks/task_utility.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/services/audio/audio_commands.h"

namespace Tidewell {

REGISTER_STORED(RandomAudioProvider);

std::vector<AssetUid> RandomAudioProvider::GetAssets() const {
  std::vector<AssetUid> assets;
  for (const AssetReferenceAudioClip& clip : _randomClips)
    if (clip.IsSet()) assets.emplace_back(clip);
  return assets;
}

Task<> RandomAudioProvider::OnRun() {
  _locationLoaded = Message::Location::Loaded::Subscribe(this, &RandomAudioProvider::PlayRandomClips);
  co_return;
}

void RandomAudioProvider::OnRelease() {
  // Cancelling ends a loop that waits in its pause; renewing leaves an unused token for a later
  // run.
  _cancellation.CancelAndRenew();
  _locationLoaded = {};
}

Task<> RandomAudioProvider::PlayRandomClips() {
  if (_randomClips.empty()) co_return;

  Random& random = Engine::Current().GetRandom();
  // Taken once, before the loop: a token fetched on each turn could be the renewed one, and the
  // loop would outlive the release.
  const CancellationToken token = _cancellation.Token();
  while (co_await TaskUtility::CancellationDelay(FromSeconds(random.Range(_delayMin, _delayMax)), token)) {
    const auto& clip = _randomClips.at(random.Range(0, static_cast<int>(_randomClips.size())));
    // Not awaited, so the next pause is counted from the start of the command and not from its
    // end.
    PlayAudioCommand{{_audioSourceType, clip}}.Execute().Forget();
  }
}

}  // namespace Tidewell
