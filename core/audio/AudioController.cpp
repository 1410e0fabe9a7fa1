#include "core/audio/AudioController.h"

#include "core/flow/GameController.h"

namespace core {

ENGINE_REGISTER(AudioController)

platform::Handle<AudioController> AudioController::Instance;

void AudioController::Describe(platform::content::Fields<AudioController>& f) {
  f.Add("background", &AudioController::background)
      .Add("click", &AudioController::click)
      .Add("complete", &AudioController::complete)
      .Add("gameOver", &AudioController::gameOver)
      .Add("counterTick", &AudioController::counterTick)
      .Add("coinSound", &AudioController::coinSound)
      .Add("star", &AudioController::star)
      .Add("mission", &AudioController::mission)
      .Add("time_up", &AudioController::time_up)
      .Add("engineStart", &AudioController::engineStart)
      .Add("gearSound", &AudioController::gearSound)
      .Add("carPark", &AudioController::carPark)
      .Add("carHit", &AudioController::carHit)
      .Add("carUnlock", &AudioController::carUnlock)
      .Add("honk", &AudioController::honk)
      .Add("turnSignal", &AudioController::turnSignal)
      .Add("checkpoint", &AudioController::checkpoint)
      .Add("noti", &AudioController::noti)
      .Add("spin", &AudioController::spin)
      .Add("success", &AudioController::success)
      .Add("humanHurt", &AudioController::humanHurt);
}

platform::AudioSource* AudioController::AddSource() {
  auto* source = owner().Attach<platform::AudioSource>();
  source->playOnCreate = false;
  return source;
}

void AudioController::OnCreate() {
  if (Instance && Instance.get() != this) {
    platform::Destroy(&owner());
    return;
  }
  Instance = this;
  platform::KeepAcrossScenes(&owner());
  EffectsSource = AddSource();
  EffectsSource2 = AddSource();
  EffectsSource3 = AddSource();
  EffectSignalLight = AddSource();
  MusicSource = AddSource();
}

void AudioController::OnStart() {
  if (_player == nullptr && GameController::Instance) _player = GameController::Instance->_player;
  if (_player == nullptr) return;
  SetMusicVolume(_player->music);
  SetSoundVolume(_player->sound);
}

bool AudioController::RefreshPlayer() {
  if (GameController::Instance) _player = GameController::Instance->_player;
  return _player != nullptr;
}

void AudioController::SetMusicVolume(float volume) {
  if (MusicSource) MusicSource->volume = volume * 0.5f;
}

void AudioController::SetSoundVolume(float volume) {
  for (auto* source : {EffectsSource.get(), EffectsSource2.get(), EffectsSource3.get(), EffectSignalLight.get()}) {
    if (source != nullptr) source->volume = volume;
  }
}

void AudioController::PlayMusic(platform::AudioClip* clip) {
  if (!RefreshPlayer() || !MusicSource) return;
  MusicSource->clip = clip;
  MusicSource->loop = true;
  MusicSource->volume = _player->music * 0.5f;
  MusicSource->Play();
}

void AudioController::BackGround() {
  if (MusicSource && !MusicSource->isPlaying()) PlayMusic(background);
}

void AudioController::ScaleMusic(float scale) {
  if (_player != nullptr && MusicSource) MusicSource->volume = _player->music * scale * 0.5f;
}

void AudioController::StopMusic() {
  if (MusicSource) MusicSource->Stop();
}

void AudioController::PlayOn(platform::AudioSource* source, platform::AudioClip* clip, bool loop) {
  if (source == nullptr || clip == nullptr) return;
  source->clip = clip;
  source->loop = loop;
  source->volume = _player->sound;
  source->Play();
}

void AudioController::Play(platform::AudioClip* clip) {
  const bool player = RefreshPlayer();
  platform::AudioSource* source =
      EffectsSource && EffectsSource->isPlaying() ? EffectsSource3.get() : EffectsSource.get();
  if (!player || source == nullptr || clip == nullptr) return;
  source->clip = clip;
  source->volume = _player->sound;
  source->Play();
}

void AudioController::PlaySoundEffect(platform::AudioClip* clip, bool loop) {
  const bool player = RefreshPlayer();
  if (EffectsSource2 && EffectsSource2->isPlaying()) EffectsSource2->Stop();
  if (player) PlayOn(EffectsSource2.get(), clip, loop);
}

void AudioController::PlaySignalLight(platform::AudioClip* clip, bool loop) {
  const bool player = RefreshPlayer();
  if (EffectSignalLight && EffectSignalLight->isPlaying()) EffectSignalLight->Stop();
  if (player) PlayOn(EffectSignalLight.get(), clip, loop);
}

void AudioController::StopSoundEffect() {
  if (EffectsSource2) EffectsSource2->Stop();
}
void AudioController::ResumeSoundEffect() {
  if (EffectsSource2) EffectsSource2->Play();
}
void AudioController::StopSignal() {
  if (EffectSignalLight) EffectSignalLight->Stop();
}
void AudioController::ResumeSignal() {
  if (EffectSignalLight) EffectSignalLight->Play();
}
void AudioController::StopSound() {
  if (EffectsSource) EffectsSource->Stop();
  if (EffectsSource3) EffectsSource3->Stop();
}

void AudioController::GameOver() {
  ScaleMusic(0.5f);
  Play(gameOver);
}
void AudioController::Mission() {
  ScaleMusic(0.5f);
  Play(mission);
}
void AudioController::TimeUp() {
  ScaleMusic(0.5f);
  Play(time_up);
}

}  // namespace core
