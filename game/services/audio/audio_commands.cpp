/*
 * Turns small command objects into calls on the session's audio service. The commands that carry
 * an audio type pick the service method by it and throw NotFoundError for a type they do not
 * serve. None is a coroutine: the call is made inside Execute, and the returned task is already
 * complete.
 */
#include "game/services/audio/audio_commands.h"

#include <algorithm>

#include "base/diagnostics/errors.h"
#include "game/core/session/session.h"
#include "game/services/audio/i_audio_service.h"

namespace Tidewell {

namespace {

// Looked up on each call and not kept, so a command acts on the service of the session that is
// current when it runs.
Ref<IAudioService> SessionAudio() { return Session::Service::Get<IAudioService>(); }

[[noreturn]] void ThrowUnknownAudioType(AudioSourceType type) {
  throw NotFoundError("Unknown audio type used : " + EnumName(type));
}

}  // namespace

Task<> PlayAudioCommand::Execute() const {
  switch (Data.Type) {
    case AudioSourceType::Music:
      SessionAudio()->PlayMusic(Data.AudioClipReference);
      break;
    case AudioSourceType::Ambient:
      SessionAudio()->PlayAmbient(Data.AudioClipReference);
      break;
    case AudioSourceType::Effect:
      // Loops goes through unchanged, so UntilStopped reaches the service here, and 0 queues
      // nothing.
      SessionAudio()->PlayEffect(Data.AudioClipReference, Data.Loops, false);
      break;
    default:
      ThrowUnknownAudioType(Data.Type);
  }
  return Task<>::Completed();
}

Task<> PlayEffectCommand::Execute() const {
  // The clamp turns 0, the default in AudioClipInfo, into one play, and turns -1 into one play
  // too, so this command cannot start an endless loop.
  SessionAudio()->PlayEffect(Clip, std::max(1, Loops), UseMusicVolume);
  return Task<>::Completed();
}

Task<> StopEffectCommand::Execute() const {
  SessionAudio()->StopEffect(Clip);
  return Task<>::Completed();
}

Task<> UpdateAudioVolumeCommand::Execute() const {
  switch (Type) {
    case AudioSourceType::Music:
      SessionAudio()->SetMusicVolume(Value);
      break;
    case AudioSourceType::Ambient:
      SessionAudio()->SetAmbientVolume(Value);
      break;
    case AudioSourceType::Effect:
      SessionAudio()->SetEffectsVolume(Value);
      break;
    default:
      ThrowUnknownAudioType(Type);
  }
  return Task<>::Completed();
}

Task<> ClearAudioPlaylistCommand::Execute() const {
  switch (Type) {
    case AudioSourceType::Music:
      SessionAudio()->ClearMusicPlaylist();
      break;
    case AudioSourceType::Ambient:
      SessionAudio()->ClearAmbientPlaylist();
      break;
    // Effect ends up here as well, since it has no playlist to clear.
    default:
      ThrowUnknownAudioType(Type);
  }
  return Task<>::Completed();
}

Task<> ClearAudioCacheCommand::Execute() const {
  SessionAudio()->ClearPrewarmClips();
  return Task<>::Completed();
}

}  // namespace Tidewell
