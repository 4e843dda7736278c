/*
 * Clears the music and ambient playlists, sets the volumes from the player's settings, and then
 * plays the configured clips. The commands are started without being awaited, so the process ends
 * without waiting for any sound.
 */
#include "game/core/processes/base_process.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

// Starts a location's music and ambience at the volumes that the player has chosen.
class PlayBackgroundMusicProcess final : public BaseProcess, public IAssetsHolder {
  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetReference> clips = _backgroundClips;
    // Both lists are reported together, so the holder's assets cover the ambience as well as the
    // music.
    clips.insert(clips.end(), _ambientClips.begin(), _ambientClips.end());
    return ValidAssets(clips);
  }

  Task<> OnExecute(Ref<ProcessContext>) override {
    SendLoadingMessage(false);
    const auto state = ProfileServiceUtility::GetModel<IStateModel>();
    // Clearing comes before playing, or the new clips would join those already in the playlists.
    ClearAudioPlaylistCommand{AudioSourceType::Music}.Execute().Forget();
    ClearAudioPlaylistCommand{AudioSourceType::Ambient}.Execute().Forget();
    Switch(AudioSourceType::Effect, state->EffectsOn());
    Switch(AudioSourceType::Music, state->MusicOn());
    // Ambience has no setting of its own here and follows the music's.
    Switch(AudioSourceType::Ambient, state->MusicOn());
    // Clips are played even when the music is off; the volume of 0 is what keeps them silent.
    for (const auto& clip : _backgroundClips) PlayAudioCommand{{AudioSourceType::Music, clip}}.Execute().Forget();
    for (const auto& clip : _ambientClips) PlayAudioCommand{{AudioSourceType::Ambient, clip}}.Execute().Forget();
    SendLoadingMessage(true);
    co_return;
  }

  static void Switch(AudioSourceType type, bool isOn) {
    UpdateAudioVolumeCommand{type, isOn ? 1.0f : 0.0f}.Execute().Forget();
  }

  std::vector<AssetReference> _backgroundClips;
  std::vector<AssetReference> _ambientClips;

  STORED(PlayBackgroundMusicProcess, BaseProcess, _backgroundClips, _ambientClips);
};

REGISTER_STORED(PlayBackgroundMusicProcess);

}  // namespace Tidewell
