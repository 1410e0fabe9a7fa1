#pragma once
// The persistent player of the game's interface and event sounds and its music, through five
// audio sources of its own, at the volumes of the player's settings.
#include <memory>

#include "core/flow/Services.h"
#include "core/profile/PlayerModel.h"
#include "platform/audio/Audio.h"
#include "platform/content/Fields.h"

namespace core {

class AudioController : public platform::Component {
 public:
  ENGINE_TYPE(AudioController)
  static platform::Handle<AudioController> Instance;

  // Created at creation, in the order EffectsSource, EffectsSource2, EffectsSource3,
  // EffectSignalLight, MusicSource. Level play also stops and restarts sources 2 and the
  // signal light directly.
  platform::Handle<platform::AudioSource> EffectsSource;
  platform::Handle<platform::AudioSource> MusicSource;
  platform::Handle<platform::AudioSource> EffectsSource2;
  platform::Handle<platform::AudioSource> EffectsSource3;
  platform::Handle<platform::AudioSource> EffectSignalLight;

  platform::AudioClip* background = nullptr;
  platform::AudioClip* click = nullptr;
  platform::AudioClip* complete = nullptr;
  platform::AudioClip* gameOver = nullptr;
  platform::AudioClip* counterTick = nullptr;
  platform::AudioClip* coinSound = nullptr;
  platform::AudioClip* star = nullptr;
  platform::AudioClip* mission = nullptr;
  platform::AudioClip* time_up = nullptr;
  platform::AudioClip* engineStart = nullptr;
  platform::AudioClip* gearSound = nullptr;
  platform::AudioClip* carPark = nullptr;
  platform::AudioClip* carHit = nullptr;
  platform::AudioClip* carUnlock = nullptr;
  platform::AudioClip* honk = nullptr;
  platform::AudioClip* turnSignal = nullptr;
  platform::AudioClip* checkpoint = nullptr;
  platform::AudioClip* noti = nullptr;
  platform::AudioClip* spin = nullptr;
  platform::AudioClip* success = nullptr;
  platform::AudioClip* humanHurt = nullptr;

  // The live profile, refreshed from the game controller by every play operation.
  std::shared_ptr<PlayerModel> _player;

  static void Describe(platform::content::Fields<AudioController>& f);

  void SetMusicVolume(float volume);
  void SetSoundVolume(float volume);
  void PlayMusic(platform::AudioClip* clip);
  void BackGround();
  void ScaleMusic(float scale);
  void StopMusic();

  // A one-shot on EffectsSource, or on EffectsSource3 while the first still plays.
  void Play(platform::AudioClip* clip);
  void PlaySoundEffect(platform::AudioClip* clip, bool loop);
  void PlaySignalLight(platform::AudioClip* clip, bool loop);
  void StopSoundEffect();
  void ResumeSoundEffect();
  void StopSignal();
  void ResumeSignal();
  void StopSound();

  void Click() { Play(click); }
  void Complete() { Play(complete); }
  void GameOver();
  void CounterTick() { Play(counterTick); }
  void CoinSound() { Play(coinSound); }
  void Star() { Play(star); }
  void Mission();
  void TimeUp();
  void EngineStart() { Play(engineStart); }
  void GearSound() { Play(gearSound); }
  void CarHit() { Play(carHit); }
  void CarPark() { Play(carPark); }
  void CarUnlock() { Play(carUnlock); }
  void Honk() { Play(honk); }
  void HumanHurt() { Play(humanHurt); }
  void Noti() { PlaySoundEffect(noti, false); }
  void TurnSignal() { PlaySignalLight(turnSignal, true); }
  void Spin() { Play(spin); }
  void Success() { Play(success); }
  void CheckPoint() { Play(checkpoint); }

  void OnCreate() override;
  void OnStart() override;

 private:
  // True when there is a profile to take the volumes from.
  bool RefreshPlayer();
  void PlayOn(platform::AudioSource* source, platform::AudioClip* clip, bool loop);
  platform::AudioSource* AddSource();
};

}  // namespace core
