#pragma once
// The persistent player of the game's interface and event sounds and its music, through five
// audio sources of its own, at the volumes of the player's settings.
#include <memory>

#include "core/flow/Services.h"
#include "core/profile/PlayerModel.h"
#include "platform/audio/Audio.h"
#include "platform/content/Fields.h"

class AudioController : public engine::Component {
 public:
  ENGINE_TYPE(AudioController)
  static engine::Handle<AudioController> Instance;

  // Created at creation, in the order EffectsSource, EffectsSource2, EffectsSource3,
  // EffectSignalLight, MusicSource. Level play also stops and restarts sources 2 and the
  // signal light directly.
  engine::Handle<engine::AudioSource> EffectsSource;
  engine::Handle<engine::AudioSource> MusicSource;
  engine::Handle<engine::AudioSource> EffectsSource2;
  engine::Handle<engine::AudioSource> EffectsSource3;
  engine::Handle<engine::AudioSource> EffectSignalLight;

  engine::AudioClip* background = nullptr;
  engine::AudioClip* click = nullptr;
  engine::AudioClip* complete = nullptr;
  engine::AudioClip* gameOver = nullptr;
  engine::AudioClip* counterTick = nullptr;
  engine::AudioClip* coinSound = nullptr;
  engine::AudioClip* star = nullptr;
  engine::AudioClip* mission = nullptr;
  engine::AudioClip* time_up = nullptr;
  engine::AudioClip* engineStart = nullptr;
  engine::AudioClip* gearSound = nullptr;
  engine::AudioClip* carPark = nullptr;
  engine::AudioClip* carHit = nullptr;
  engine::AudioClip* carUnlock = nullptr;
  engine::AudioClip* honk = nullptr;
  engine::AudioClip* turnSignal = nullptr;
  engine::AudioClip* checkpoint = nullptr;
  engine::AudioClip* noti = nullptr;
  engine::AudioClip* spin = nullptr;
  engine::AudioClip* success = nullptr;
  engine::AudioClip* humanHurt = nullptr;

  // The live profile, refreshed from the game controller by every play operation.
  std::shared_ptr<PlayerModel> _player;

  static void Describe(engine::content::Fields<AudioController>& f);

  void SetMusicVolume(float volume);
  void SetSoundVolume(float volume);
  void PlayMusic(engine::AudioClip* clip);
  void BackGround();
  void ScaleMusic(float scale);
  void StopMusic();

  // A one-shot on EffectsSource, or on EffectsSource3 while the first still plays.
  void Play(engine::AudioClip* clip);
  void PlaySoundEffect(engine::AudioClip* clip, bool loop);
  void PlaySignalLight(engine::AudioClip* clip, bool loop);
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
  void PlayOn(engine::AudioSource* source, engine::AudioClip* clip, bool loop);
  engine::AudioSource* AddSource();
};
