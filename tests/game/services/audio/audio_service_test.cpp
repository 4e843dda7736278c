/*
 * Sends audio commands to a running game and reads the outcome from the scene's AudioContainer:
 * which sources play, which clips they hold and what the mixer's volumes are. Each awaited command
 * is followed by a few steps, since a clip has to load before its source plays. The playlists of
 * music and ambient sounds are emptied first, so that the tests hear what they queued themselves.
 */
#include <limits>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "game/core/collections/lists.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/audio/audio_container.h"
#include "game/services/audio/random_audio_provider.h"
#include "tests/support/game_test.h"

namespace Tidewell {

class AudioServiceTest : public GameTest {
protected:
  using Names = std::vector<std::string>;

  // Effects are not cleared here, as they have no playlist; a test that needs silence among them
  // waits for it.
  AudioServiceTest() {
    StartGame();
    Run(ClearAudioPlaylistCommand{AudioSourceType::Music});
    Run(ClearAudioPlaylistCommand{AudioSourceType::Ambient});
  }

  static AssetReference Sound(const std::string& name) { return AssetReference::FromAddress("Sounds/" + name); }
  static Ref<AudioContainer> System() { return Scene::FindFirst<AudioContainer>(); }
  static Names Effects() { return Playing(System()->EffectSources()); }

  // The names come in the order of the sources, and a clip that plays on two sources is listed
  // twice.
  static Names Playing(const std::vector<Ref<AudioSource>>& sources) {
    Names names;
    for (const auto& source : sources)
      if (source->IsPlaying()) names.push_back(source->Clip()->Name());
    return names;
  }

  // Long enough for a clip to load and start.
  void Run(const auto& command) {
    Await(command.Execute());
    Step(4);
  }

  void Play(AudioSourceType type, const std::string& name, int loops = 1) {
    Run(PlayAudioCommand{{type, Sound(name), loops}});
  }
};

TEST_F(AudioServiceTest, ThePlaylistRepeatsUntilItIsCleared) {
  // This command is not awaited, so Splash joins the playlist right behind Reward. The loop below
  // then sees Reward, Splash and Reward again, which shows the list starting over.
  PlayAudioCommand{{AudioSourceType::Music, Sound("Reward")}}.Execute().Forget();
  Play(AudioSourceType::Music, "Splash");
  for (const char* next : {"Reward", "Splash", "Reward"})
    RunUntil([&] { return Playing({System()->MusicSource()}) == Names{next}; }, 1s);

  Run(ClearAudioPlaylistCommand{AudioSourceType::Music});
  EXPECT_FALSE(System()->MusicSource()->IsPlaying());
  // The exception comes from Execute itself, before there is a task to await.
  EXPECT_THROW((void)ClearAudioPlaylistCommand{AudioSourceType::Effect}.Execute(), NotFoundError);
}

TEST_F(AudioServiceTest, ABurstOfOneEffectIsHeardOnce) {
  RunFor(3s);  // The town's own sounds of its start, such as the boat coming in, have ended.
  // With 0 loops nothing is played at all.
  Play(AudioSourceType::Effect, "LevelUp", 0);
  EXPECT_EQ(Effects(), Names{});
  // Asking for 3 fills one source, not three. Half a second later the same effect gets a second
  // source beside the first, and 2 s after that both have ended, so neither 3 nor -1 means an
  // endless loop here.
  Run(PlayEffectCommand{Sound("LevelUp"), 3});
  EXPECT_EQ(Effects(), Names{"LevelUp"});

  RunFor(500ms);
  Run(PlayEffectCommand{Sound("LevelUp"), -1});
  EXPECT_EQ(Effects(), (Names{"LevelUp", "LevelUp"}));
  RunFor(2s);
  EXPECT_EQ(Effects(), Names{});
}

TEST_F(AudioServiceTest, AFullPoolGivesUpTheEffectNearestItsEndAndALoopPlaysUntilStopped) {
  System()->CreateAudioSources(2);
  Play(AudioSourceType::Effect, "Waves", AudioData::UntilStopped);
  Play(AudioSourceType::Effect, "LevelUp");
  // LevelUp is now 300 ms in and has an end, while Waves loops without one. With both sources
  // taken, Reward therefore gets LevelUp's.
  RunFor(300ms);
  Play(AudioSourceType::Effect, "Reward");
  EXPECT_EQ(Effects(), (Names{"Waves", "Reward"}));

  RunFor(15s);
  EXPECT_EQ(Effects(), Names{"Waves"});
  Run(StopEffectCommand{Sound("Waves")});
  EXPECT_EQ(Effects(), Names{});
}

TEST_F(AudioServiceTest, AnEffectFollowsTheEffectsVolumeOrTheMusics) {
  Run(UpdateAudioVolumeCommand{AudioSourceType::Effect, 1});
  Run(UpdateAudioVolumeCommand{AudioSourceType::Music, 0});
  // The mixer counts in decibels: volume 1 is 0 dB, and volume 0 is the floor of -144 dB.
  EXPECT_EQ(System()->Mixer()->GetFloat("EffectsVolume"), 0);
  EXPECT_EQ(System()->Mixer()->GetFloat("MusicVolume"), -144);
  // NaN fails every ordered comparison, so a check for values below zero would not catch it; it
  // has to end at the floor as -0.5 does.
  for (const float unheard : {-0.5f, std::numeric_limits<float>::quiet_NaN()}) {
    Run(UpdateAudioVolumeCommand{AudioSourceType::Ambient, unheard});
    EXPECT_EQ(System()->Mixer()->GetFloat("AmbientVolume"), -144) << unheard;
  }

  Run(PlayEffectCommand{Sound("LevelUp")});
  // The last argument ties the effect to the music's volume, which is at -144 dB. As a factor that
  // is 10^(-144/20), about 6.3e-8, while the effect before it plays at 1.
  Run(PlayEffectCommand{Sound("Reward"), 1, true});
  EXPECT_EQ(System()->EffectSources().at(0)->Volume(), 1);
  EXPECT_NEAR(System()->EffectSources().at(1)->Volume(), 6.3e-8, 1e-9);
}

TEST_F(AudioServiceTest, WhatCannotBePlayedIsLogged) {
  // A command without a sound holds an empty reference, which is reported instead of thrown.
  Run(PlayEffectCommand{});
  EXPECT_EQ(TakeErrors("Audio clip asset reference is not valid"), 1);
  Play(AudioSourceType::Music, "NoSuchSound");
  EXPECT_TRUE(WasLogged("' not loaded."));

  // Three ambient sounds compete for two sources: the first two keep theirs, and the third is
  // logged.
  for (const char* name : {"Waves", "Gull", "Splash"}) Play(AudioSourceType::Ambient, name);
  EXPECT_EQ(Playing(System()->AmbientSources()), (Names{"Waves", "Gull"}));
  EXPECT_TRUE(WasLogged("Not enough audio sources"));
}

TEST_F(AudioServiceTest, AReloadSilencesTheOldSession) {
  Play(AudioSourceType::Ambient, "Waves");
  // The source is taken before the reload, because System() finds the new session's container
  // afterwards.
  const auto old = System()->AmbientSources().at(0);
  ReloadGame();
  EXPECT_FALSE(old->IsPlaying());
  EXPECT_EQ(Scene::FindAll<AudioContainer>().size(), 1u);
}

TEST_F(AudioServiceTest, RandomClipsComeAfterTheirPauseUntilRelease) {
  AddAsset("Bells.json", R"({ "$type": "RandomAudioProvider", "_audioSourceType": "Effect",
                              "_randomClips": ["Sounds/Coin"], "_delayMin": 5, "_delayMax": 10 })");
  const auto provider = Assets::Load<RandomAudioProvider>("Bells");
  const auto isHeard = [] { return Contains(Effects(), std::string("Coin")); };
  Await(provider->Run({}));
  Message::Location::Loaded::Publish(0.0);

  for (int clip = 0; clip < 2; ++clip) {
    // RunUntil throws when its time runs out. Nothing may be heard for 4 s, as the shortest pause
    // is 5 s, and then the clip must come within 7 s more, 11 s in all against a longest pause of
    // 10 s.
    EXPECT_ANY_THROW(RunUntil(isHeard, 4s));
    RunUntil(isHeard, 7s);
    // The clip has to end before the next round, or isHeard would be true at once and the 4 s of
    // silence would fail.
    RunFor(500ms);
  }
  provider->Release();
  // 11 s is longer than the longest pause, so a clip still due would be heard.
  EXPECT_ANY_THROW(RunUntil(isHeard, 11s));
}

}  // namespace Tidewell
