#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace platform {

ENGINE_REGISTER(AudioSource)
ENGINE_REGISTER(AudioListener)

namespace {
AudioSystem& Audio() { return Engine::Current().System<AudioSystem>(); }
// Stops and pauses also run while an engine shuts down; they never create the system.
AudioBackend* ExistingBackend() {
  Engine* engine = Engine::TryCurrent();
  AudioSystem* audio = engine != nullptr ? engine->FindSystem<AudioSystem>() : nullptr;
  return audio != nullptr ? &audio->backend() : nullptr;
}
}  // namespace

// ---- recording ----

void RecordingAudioBackend::Record(AudioEvent::Kind kind, const AudioSource& source, const AudioClip* clip,
                                   float volume) {
  AudioEvent e{kind, source.name(), clip != nullptr ? clip->name() : std::string()};
  e.volume = volume;
  e.listenerVolume = AudioListener::volume();
  e.pitch = source.pitch;
  e.loop = source.loop;
  e.from = &source;
  events_.push_back(std::move(e));
}
void RecordingAudioBackend::Started(const AudioSource& source, const AudioClip& clip, bool oneShot, float volume) {
  Record(oneShot ? AudioEvent::Kind::PlayOnce : AudioEvent::Kind::Play, source, &clip, volume);
}
void RecordingAudioBackend::Stopped(const AudioSource& source) {
  Record(AudioEvent::Kind::Stop, source, nullptr, source.volume);
}
void RecordingAudioBackend::Paused(const AudioSource& source, bool paused) {
  Record(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::UnPause, source, nullptr, source.volume);
}
std::vector<AudioEvent> RecordingAudioBackend::plays() const {
  std::vector<AudioEvent> out;
  for (const AudioEvent& e : events_) {
    if (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::PlayOnce) out.push_back(e);
  }
  return out;
}

// ---- source ----

void AudioSource::Play() {
  if (clip == nullptr || !isActiveAndEnabled()) return;
  AudioSystem& audio = Audio();
  if (std::find(audio.sources_.begin(), audio.sources_.end(), this) == audio.sources_.end()) {
    audio.sources_.push_back(this);
  }
  playing_ = true;
  paused_ = false;
  position_ = 0;
  audio.backend().Started(*this, *clip, false, volume);
}

void AudioSource::PlayOnce(AudioClip* oneShot, float volumeScale) {
  if (oneShot == nullptr || !isActiveAndEnabled()) return;
  AudioSystem& audio = Audio();
  if (std::find(audio.sources_.begin(), audio.sources_.end(), this) == audio.sources_.end()) {
    audio.sources_.push_back(this);
  }
  oneShotsLeft_.push_back(oneShot->length() / std::max(0.01f, std::abs(pitch)));
  audio.backend().Started(*this, *oneShot, true, volume * volumeScale);
}

void AudioSource::Stop() {
  const bool sounding = playing_ || paused_ || !oneShotsLeft_.empty();
  playing_ = false;
  paused_ = false;
  position_ = 0;
  oneShotsLeft_.clear();
  if (AudioBackend* backend = ExistingBackend(); sounding && backend != nullptr) backend->Stopped(*this);
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  Audio().backend().Paused(*this, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  Audio().backend().Paused(*this, false);
}

bool AudioSource::isPlaying() const { return (playing_ && !paused_) || !oneShotsLeft_.empty(); }

void AudioSource::Advance(double seconds) {
  if (!oneShotsLeft_.empty()) {
    for (double& left : oneShotsLeft_) left -= seconds;
    std::erase_if(oneShotsLeft_, [](double left) { return left <= 0; });
  }
  if (!playing_ || paused_ || clip == nullptr) return;
  // The play position moves at the pitch's rate; a pitch that is not a number, or beyond any
  // real one, moves it at the fastest rate a mixer would take, so nothing here can spin.
  constexpr double kMaxPitch = 8;
  const double rate = std::isfinite(pitch) ? std::min<double>(std::abs(pitch), kMaxPitch) : kMaxPitch;
  if (std::isfinite(seconds) && seconds > 0) position_ += seconds * rate;
  const double length = clip->length();
  if (position_ < length) return;
  if (loop && length > 0) {
    position_ = std::fmod(position_, length);
  } else {
    playing_ = false;
    position_ = 0;
  }
}

void AudioSource::OnEnable() {
  if (playOnCreate) Play();
}
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

// ---- listener ----

float AudioListener::volume() { return Audio().listenerVolume; }
void AudioListener::set_volume(float volume) { Audio().listenerVolume = std::clamp(volume, 0.0f, 1.0f); }
bool AudioListener::pause() { return Audio().listenerPaused; }
void AudioListener::set_pause(bool paused) { Audio().listenerPaused = paused; }

// ---- system ----

AudioSystem::AudioSystem() : backend_(std::make_unique<RecordingAudioBackend>()) {}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  backend_ = backend != nullptr ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

void AudioSystem::EndFrame() {
  std::erase_if(sources_, [](const Handle<AudioSource>& s) { return !s; });
  const float seconds = listenerPaused ? 0.0f : Time::realDeltaTime();
  for (const Handle<AudioSource>& source : sources_) source->Advance(seconds);
  backend_->Mix(seconds);
}

}  // namespace platform
