#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/audio/AudioController.h"
#include "core/audio/AudioListenerTarget.h"
#include "core/flow/GameController.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::AudioClip;
using platform::AudioSource;

class AudioControllerTest : public testing_support::EngineTest {
 protected:
  AudioControllerTest() {
    platform::SceneManager::RegisterScene("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    platform::Time::setFrameLength(0.02f);
    engine().Frame();
    // The game controller only as the profile's owner: never activated, so its start-up never runs.
    platform::SceneObject* flow = platform::SceneObject::Create("GameController");
    flow->SetActive(false);
    core::GameController* game = flow->Attach<core::GameController>();
    core::GameController::Instance = game;
    game->_player = profile;
    profile->sound = 0.8f;
    profile->music = 0.6f;
    audio = platform::SceneObject::Create("AudioController")->Attach<core::AudioController>();
    audio->click = platform::ResourceStore::Load<AudioClip>("audio/click");
    audio->gameOver = platform::ResourceStore::Load<AudioClip>("audio/gameOver");
    audio->background = platform::ResourceStore::Load<AudioClip>("audio/background");
    audio->noti = platform::ResourceStore::Load<AudioClip>("audio/noti");
    audio->turnSignal = platform::ResourceStore::Load<AudioClip>("audio/turnSignal");
  }
  std::vector<platform::AudioEvent> plays() { return engine().System<platform::AudioSystem>().recorder()->plays(); }
  std::shared_ptr<core::PlayerModel> profile = std::make_shared<core::PlayerModel>();
  core::AudioController* audio;
};

TEST_F(AudioControllerTest, CreatesFiveSourcesAndStaysTheOnlyInstance) {
  EXPECT_EQ(core::AudioController::Instance.get(), audio);
  EXPECT_EQ(audio->owner().FindComponents<AudioSource>().size(), 5u);
  const std::vector<AudioSource*> sources = audio->owner().FindComponents<AudioSource>();
  EXPECT_EQ(sources[0], audio->EffectsSource.get());
  EXPECT_EQ(sources[1], audio->EffectsSource2.get());
  EXPECT_EQ(sources[2], audio->EffectsSource3.get());
  EXPECT_EQ(sources[3], audio->EffectSignalLight.get());
  EXPECT_EQ(sources[4], audio->MusicSource.get());
  platform::Handle<platform::SceneObject> second = platform::SceneObject::Create("Second");
  second->Attach<core::AudioController>();
  engine().Frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(core::AudioController::Instance.get(), audio);
}

TEST_F(AudioControllerTest, QuickClicksUseTheFirstFreeSourceAndCutTheThird) {
  audio->Click();
  audio->Click();
  audio->Click();
  const auto played = plays();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].from, audio->EffectsSource.get());
  EXPECT_EQ(played[1].from, audio->EffectsSource3.get());
  EXPECT_EQ(played[2].from, audio->EffectsSource3.get());
  for (const auto& p : played) EXPECT_FLOAT_EQ(p.volume, 0.8f);
  // Once the first has ended (the clip lasts 0.05 s), the next click goes back to it.
  engine().RunFrames(4);
  audio->Click();
  EXPECT_EQ(plays().back().from, audio->EffectsSource.get());
}

TEST_F(AudioControllerTest, MusicPlaysAtHalfTheSettingAndGameOverHalvesItUntilRestored) {
  audio->BackGround();
  ASSERT_EQ(plays().size(), 1u);
  EXPECT_TRUE(plays()[0].loop);
  EXPECT_FLOAT_EQ(audio->MusicSource->volume, 0.3f);
  audio->BackGround();  // already playing: not restarted
  EXPECT_EQ(plays().size(), 1u);
  audio->GameOver();
  EXPECT_FLOAT_EQ(audio->MusicSource->volume, 0.15f);
  EXPECT_EQ(plays().back().clip, "audio/gameOver");
  audio->ScaleMusic(1);
  EXPECT_FLOAT_EQ(audio->MusicSource->volume, 0.3f);
  audio->GameOver();
  audio->SetMusicVolume(0.4f);
  EXPECT_FLOAT_EQ(audio->MusicSource->volume, 0.2f);
  audio->StopMusic();
  EXPECT_FALSE(audio->MusicSource->isPlaying());
}

TEST_F(AudioControllerTest, SoundVolumeReachesTheFourEffectSourcesOnly) {
  audio->SetSoundVolume(0.25f);
  for (AudioSource* s : {audio->EffectsSource.get(), audio->EffectsSource2.get(), audio->EffectsSource3.get(),
                         audio->EffectSignalLight.get()}) {
    EXPECT_FLOAT_EQ(s->volume, 0.25f);
  }
  EXPECT_FLOAT_EQ(audio->MusicSource->volume, 1);
  // The next play applies the profile's setting again.
  audio->Click();
  EXPECT_FLOAT_EQ(audio->EffectsSource->volume, 0.8f);
}

TEST_F(AudioControllerTest, TheFirstFrameAppliesTheProfileVolumes) {
  engine().Frame();
  EXPECT_FLOAT_EQ(audio->MusicSource->volume, 0.3f);
  EXPECT_FLOAT_EQ(audio->EffectSignalLight->volume, 0.8f);
}

TEST_F(AudioControllerTest, NotificationAndSignalSourcesAndTheirStops) {
  audio->Noti();
  audio->TurnSignal();
  EXPECT_TRUE(audio->EffectsSource2->isPlaying());
  EXPECT_TRUE(audio->EffectSignalLight->loop);
  audio->StopSignal();
  EXPECT_FALSE(audio->EffectSignalLight->isPlaying());
  audio->ResumeSignal();
  EXPECT_TRUE(audio->EffectSignalLight->isPlaying());
  audio->StopSoundEffect();
  EXPECT_FALSE(audio->EffectsSource2->isPlaying());
  EXPECT_EQ(plays().size(), 3u);
}

TEST_F(AudioControllerTest, WithoutAProfileNothingPlays) {
  core::GameController::Instance->_player = nullptr;
  audio->_player = nullptr;
  audio->Click();
  audio->Noti();
  audio->BackGround();
  audio->TurnSignal();
  EXPECT_TRUE(plays().empty());
  audio->click = nullptr;
  core::GameController::Instance->_player = profile;
  audio->Click();
  EXPECT_TRUE(plays().empty());
}

class AudioListenerTargetTest : public testing_support::EngineTest {
 protected:
  AudioListenerTargetTest() {
    platform::SceneManager::RegisterScene("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    engine().Frame();
  }
};

TEST_F(AudioListenerTargetTest, IsExistCreatesTheListenerOnceAndItFollowsItsTarget) {
  EXPECT_TRUE(core::AudioListenerTarget::IsExist());
  core::AudioListenerTarget* listener = core::AudioListenerTarget::instance.get();
  ASSERT_NE(listener, nullptr);
  EXPECT_NE(listener->FindComponent<platform::AudioListener>(), nullptr);
  EXPECT_TRUE(core::AudioListenerTarget::IsExist());
  EXPECT_EQ(core::AudioListenerTarget::instance.get(), listener);
  platform::SceneObject* car = platform::SceneObject::Create("Car");
  car->transform().set_position({3, 0, 7});
  core::AudioListenerTarget::SetTarget(&car->transform());
  engine().Frame();
  EXPECT_EQ(listener->transform().position(), (platform::Vector3{3, 0, 7}));
}

TEST_F(AudioListenerTargetTest, ADestroyedDuplicateLeavesTheInstance) {
  ASSERT_TRUE(core::AudioListenerTarget::IsExist());
  core::AudioListenerTarget* live = core::AudioListenerTarget::instance.get();
  platform::SceneObject* duplicate = platform::SceneObject::Create("Duplicate");
  duplicate->Attach<core::AudioListenerTarget>();
  EXPECT_EQ(core::AudioListenerTarget::instance.get(), live);
  platform::Destroy(duplicate);
  engine().Frame();
  EXPECT_EQ(core::AudioListenerTarget::instance.get(), live);
  platform::Destroy(&live->owner());
  engine().Frame();
  EXPECT_FALSE(core::AudioListenerTarget::instance);
}

class BaseSceneAudioTest : public testing_support::EngineTest {};

TEST_F(BaseSceneAudioTest, TheBaseSceneCarriesTheControllerWithItsClips) {
  platform::SceneManager::LoadScene("1_MainScene");
  engine().Frame();
  core::AudioController* audio = core::AudioController::Instance.get();
  ASSERT_NE(audio, nullptr);
  ASSERT_NE(core::GameController::Instance.get(), nullptr);
  ASSERT_NE(core::GameController::Instance->_player, nullptr);
  const platform::AudioClip* clips[] = {
      audio->background, audio->click,     audio->complete, audio->gameOver,    audio->counterTick, audio->coinSound,
      audio->star,       audio->mission,   audio->time_up,  audio->engineStart, audio->gearSound,   audio->carPark,
      audio->carHit,     audio->carUnlock, audio->honk,     audio->turnSignal,  audio->checkpoint,  audio->noti,
      audio->spin,       audio->success,   audio->humanHurt};
  for (const platform::AudioClip* clip : clips) {
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0);
  }
  EXPECT_EQ(audio->owner().FindComponents<AudioSource>().size(), 5u);
  audio->Click();
  const auto played = engine().System<platform::AudioSystem>().recorder()->plays();
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.back().from, audio->EffectsSource.get());
  EXPECT_EQ(played.back().clip, audio->click->name());
  EXPECT_FLOAT_EQ(played.back().volume, core::GameController::Instance->_player->sound);
}

}  // namespace
