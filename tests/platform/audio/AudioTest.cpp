/*
 * Plays clips through an audio source and checks what the recording backend noted, so no sound
 * device is involved. Source calls and frames go in; the recorder's plays and events and the
 * source's own state come out. Timing rests on the fixture's numbers: a 0.5-second clip and frames
 * of 0.1 seconds, so one playing takes five frames.
 */
#include <gtest/gtest.h>

#include <limits>

#include <string>

#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::AudioClip;
using platform::AudioEvent;
using platform::AudioSource;

class AudioTest : public testing_support::EngineTest {
 protected:
  // A scene must be loaded before the speaker is created, since objects belong to the active
  // scene. 500 samples at 1000 per second give the 0.5 seconds. The clip is owned here, and
  // sources hold a plain pointer to it.
  AudioTest() {
    platform::SceneManager::RegisterScene("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    platform::Time::setFrameLength(0.1f);
    engine().Frame();
    clip = AudioClip::FromSamples("tone", std::vector<float>(500, 0.5f), 1000);  // 0.5 s
    object = platform::SceneObject::Create("speaker");
    source = object->Attach<AudioSource>();
    source->playOnCreate = false;
  }
  // Dereferences the pointer unchecked, so the engine under test must run with the recording
  // backend.
  platform::RecordingAudioBackend& recorder() { return *engine().System<platform::AudioSystem>().recorder(); }
  std::unique_ptr<AudioClip> clip;
  platform::SceneObject* object;
  AudioSource* source;
};

TEST_F(AudioTest, ClipsLoadFromContentByNameAndBrokenFilesAreReported) {
  AudioClip* click = platform::ResourceStore::Load<AudioClip>("audio/click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->frequency(), 8000);
  EXPECT_NEAR(click->length(), 0.05f, 1e-3);
  // The same pointer comes back, so a second load shares the first clip instead of decoding the
  // file again.
  EXPECT_EQ(platform::ResourceStore::Load<AudioClip>("audio/click"), click);
  EXPECT_EQ(platform::ResourceStore::Load<AudioClip>("audio/no-such-sound"), nullptr);
  EXPECT_TRUE(log().Contains("audio/no-such-sound"));
  EXPECT_THROW(AudioClip::FromWav("RIFF\x10\0\0\0WAVEdata\xff\xff\0\0", "x.wav"), platform::content::ContentError);
  EXPECT_THROW(AudioClip::FromWav("not a wav", "x.wav"), platform::content::ContentError);
}

TEST_F(AudioTest, PlayRunsForTheClipLengthOnTheUnscaledClock) {
  source->clip = clip.get();
  source->volume = 0.4f;
  source->Play();
  // Scaled time stands still from here on, so the clip can end only by unscaled time.
  platform::Time::setTimeScale(0);
  // Four frames make 0.4 of the 0.5 seconds; the fifth frame below reaches the end.
  engine().RunFrames(4);
  EXPECT_TRUE(source->isPlaying());
  engine().RunFrames(1);
  EXPECT_FALSE(source->isPlaying());
  platform::Time::setTimeScale(1);
  ASSERT_EQ(recorder().plays().size(), 1u);
  EXPECT_EQ(recorder().plays()[0].clip, "tone");
  EXPECT_FLOAT_EQ(recorder().plays()[0].volume, 0.4f);
  EXPECT_EQ(recorder().plays()[0].source, "speaker");
}

TEST_F(AudioTest, LoopPauseStopAndOneShots) {
  source->clip = clip.get();
  source->loop = true;
  source->Play();
  // 1.2 seconds, more than two rounds of the clip, so a source that ignored the loop flag would
  // have stopped.
  engine().RunFrames(12);
  EXPECT_TRUE(source->isPlaying());
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  source->PlayOnce(clip.get(), 0.5f);
  EXPECT_TRUE(source->isPlaying());
  engine().RunFrames(5);
  EXPECT_FALSE(source->isPlaying());
  // The list must match exactly, so neither the wraps of the loop nor the natural end of the
  // one-shot may record an event of its own.
  std::vector<AudioEvent::Kind> kinds;
  for (const AudioEvent& e : recorder().events()) kinds.push_back(e.kind);
  EXPECT_EQ(kinds,
            (std::vector<AudioEvent::Kind>{AudioEvent::Kind::Play, AudioEvent::Kind::Pause, AudioEvent::Kind::UnPause,
                                           AudioEvent::Kind::Stop, AudioEvent::Kind::PlayOnce}));
  EXPECT_FLOAT_EQ(recorder().events().back().volume, 0.5f);
}

// A damaged profile once turned the reversing beeper's pitch into infinity, and the looping clip's
// position arithmetic never ended. Whatever the pitch, a frame of a looping clip ends.
TEST_F(AudioTest, ALoopingClipAdvancesWhateverItsPitch) {
  source->clip = clip.get();
  source->loop = true;
  // Both infinities, NaN, a finite pitch close to the largest float, playing backwards, standing
  // still and barely moving.
  for (const float pitch : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), 3e38f, -1.0f, 0.0f, 1e-30f}) {
    SCOPED_TRACE(pitch);
    source->pitch = pitch;
    source->Play();
    engine().RunFrames(3);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
  }
}

TEST_F(AudioTest, PlayOnAwakeStartsOnEnableAndInactiveSourcesStaySilent) {
  source->clip = clip.get();
  object->SetActive(false);
  // Play on an inactive object is dropped, not held back for later: nothing is recorded.
  source->Play();
  EXPECT_TRUE(recorder().plays().empty());
  source->playOnCreate = true;
  object->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  // Deactivating ends the playing. With the clip then removed, enabling again has nothing to
  // start, so the count stays at the one play from the first activation.
  object->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  source->clip = nullptr;
  object->SetActive(true);
  EXPECT_EQ(recorder().plays().size(), 1u);
}

TEST_F(AudioTest, ListenerVolumeIsRecordedWithEveryPlayAndSourcesLoadFromScenes) {
  // Set before the scene loads, because the music starts by itself and its play record takes the
  // listener volume of that moment.
  platform::AudioListener::set_volume(0.25f);
  platform::content::Json scene = platform::content::Json::parse(R"({"objects": [
    {"name": "Music", "components": [{"type": "AudioSource",
      "fields": {"clip": "audio/background", "loop": true, "volume": 0.5, "spatialBlend": 1, "maxDistance": 40}}]}
  ]})");
  platform::SceneManager::RegisterScene(
      "Authored", [&](platform::Scene& s) { platform::content::BuildSceneFromJson(scene, "authored.json", s); });
  // This unloads the fixture's Test scene together with the speaker, so object and source must not
  // be used after it.
  platform::SceneManager::LoadScene("Authored");
  engine().Frame();
  auto* music = platform::SceneObject::Find("Music")->FindComponent<AudioSource>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->maxDistance, 40);
  ASSERT_EQ(recorder().plays().size(), 1u);
  EXPECT_FLOAT_EQ(recorder().plays()[0].listenerVolume, 0.25f);
  EXPECT_TRUE(recorder().plays()[0].loop);
  // A clip loaded from content is recorded under its resource path.
  EXPECT_EQ(recorder().plays()[0].clip, "audio/background");
}

}  // namespace
