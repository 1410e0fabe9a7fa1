// The sound device's mix: what plays, how loud, on which side, at which pitch, and what stops.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/window/Audio.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::AudioClip;
using platform::AudioSource;
using platform::SceneObject;

class AudioOutputTest : public testing_support::EngineTest {
 protected:
  AudioOutputTest() {
    platform::SceneManager::RegisterScene("Blank", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Blank");
    auto output = platform::window::AudioOutput::Open();
    out = output.get();
    if (out != nullptr) {
      out->Hold(true);
      engine().System<platform::AudioSystem>().SetBackend(std::move(output));
    }
    SceneObject::Create("Ears")->Attach<platform::AudioListener>();
    std::vector<float> tone(8000);  // one second at 8 kHz
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = std::sin(static_cast<float>(i) * 0.3f);
    clip = AudioClip::FromSamples("tone", tone, 8000);
  }
  ~AudioOutputTest() override { platform::SceneManager::LoadScene("Blank"); }
  AudioSource* Source(platform::Vector3 at, float blend) {
    auto* object = SceneObject::Create("Speaker");
    object->transform().set_position(at);
    auto* source = object->Attach<AudioSource>();
    source->playOnCreate = false;
    source->clip = clip.get();
    source->spatialBlend = blend;
    return source;
  }
  struct Levels {
    float left = 0, right = 0;
  };
  // The loudest sample on each side over the next `seconds`.
  Levels Listen(float seconds) {
    std::vector<float> buffer(static_cast<size_t>(seconds * static_cast<float>(out->frequency())) * 2);
    out->Render(buffer.data(), static_cast<int>(buffer.size() / 2));
    Levels l;
    for (size_t i = 0; i < buffer.size(); i += 2) {
      l.left = std::max(l.left, std::fabs(buffer[i]));
      l.right = std::max(l.right, std::fabs(buffer[i + 1]));
    }
    return l;
  }
  platform::window::AudioOutput* out = nullptr;
  std::unique_ptr<AudioClip> clip;
};

TEST_F(AudioOutputTest, ASoundPlaysAtItsVolumeAndEndsWithItsClip) {
  ASSERT_NE(out, nullptr);
  AudioSource* source = Source({0, 0, 0}, 0);
  source->volume = 0.5f;
  source->Play();
  engine().Frame();
  const Levels start = Listen(0.5f);
  EXPECT_NEAR(start.left, 0.5f, 0.02f);
  EXPECT_NEAR(start.right, 0.5f, 0.02f);
  Listen(0.5f);
  EXPECT_EQ(Listen(0.2f).left, 0);  // the clip is over
}

TEST_F(AudioOutputTest, LoopsGoOnAndAHigherPitchEndsSooner) {
  ASSERT_NE(out, nullptr);
  AudioSource* loop = Source({0, 0, 0}, 0);
  loop->loop = true;
  loop->Play();
  engine().Frame();
  Listen(1.5f);
  EXPECT_GT(Listen(0.2f).left, 0.5f);
  loop->Stop();
  EXPECT_EQ(out->voices(), 0);
  EXPECT_EQ(Listen(0.1f).left, 0);

  AudioSource* fast = Source({0, 0, 0}, 0);
  fast->pitch = 2;
  fast->Play();
  engine().Frame();
  Listen(0.52f);
  EXPECT_EQ(Listen(0.1f).left, 0);
}

TEST_F(AudioOutputTest, A3DSoundIsQuieterFarAwayAndPansToItsSide) {
  ASSERT_NE(out, nullptr);
  AudioSource* right = Source({10, 0, 0}, 1);
  right->minDistance = 1;
  right->maxDistance = 100;
  right->loop = true;
  right->Play();
  engine().Frame();
  const Levels heard = Listen(0.2f);
  EXPECT_GT(heard.right, 0.05f);
  EXPECT_LT(heard.right, 0.3f);  // a tenth of full volume at ten times the minimum distance, on one side
  EXPECT_LT(heard.left, heard.right * 0.1f);
  right->transform().set_position({200, 0, 0});  // past its maximum distance
  engine().Frame();
  EXPECT_EQ(Listen(0.1f).right, 0);
  right->mute = true;
  right->transform().set_position({0, 0, 1});
  engine().Frame();
  EXPECT_EQ(Listen(0.1f).right, 0);
}

TEST_F(AudioOutputTest, OneShotsPlayOverTheClipAndPausingSilencesOnlyTheClip) {
  ASSERT_NE(out, nullptr);
  AudioSource* source = Source({0, 0, 0}, 0);
  source->volume = 0.4f;
  source->loop = true;
  source->Play();
  source->PlayOnce(clip.get(), 0.5f);
  engine().Frame();
  EXPECT_EQ(out->voices(), 2);
  EXPECT_GT(Listen(0.2f).left, 0.45f);  // both together
  source->Pause();
  EXPECT_NEAR(Listen(0.2f).left, 0.2f, 0.02f);  // the one-shot alone
  source->UnPause();
  source->owner().SetActive(false);  // disabling stops everything of the source
  EXPECT_EQ(out->voices(), 0);
}

TEST_F(AudioOutputTest, ASourceGoneAfterItsClipEndedLeavesNoVoiceBehind) {
  ASSERT_NE(out, nullptr);
  AudioSource* source = Source({0, 0, 0}, 0);
  source->Play();
  engine().RunFor(1.5f);  // over for the source, while the held device has not played it yet
  EXPECT_FALSE(source->isPlaying());
  ASSERT_EQ(out->voices(), 1);
  platform::DestroyNow(&source->owner());
  engine().Frame();
  EXPECT_EQ(out->voices(), 0);
  EXPECT_EQ(Listen(0.1f).left, 0);
}

}  // namespace
