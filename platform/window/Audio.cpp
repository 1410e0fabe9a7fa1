#include "platform/window/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/log/Log.h"

namespace platform::window {
namespace {

class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
  }
  ~DeviceLock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
  }

 private:
  SDL_AudioDeviceID device_;
};

SDL_AudioDeviceID OpenDevice(void* self, SDL_AudioCallback callback, int& frequency) {
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = callback;
  want.userdata = self;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device != 0) frequency = have.freq;
  return device;
}

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::Open() {
  std::unique_ptr<AudioOutput> out(new AudioOutput());
  bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (started) out->device_ = OpenDevice(out.get(), &Callback, out->frequency_);
  if (out->device_ == 0) {
    Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); playing to the dummy driver");
    if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (started) out->device_ = OpenDevice(out.get(), &Callback, out->frequency_);
  }
  if (out->device_ == 0) {
    if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Log::Error(std::string("Audio: cannot open any sound device: ") + SDL_GetError());
    return nullptr;
  }
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

AudioOutput::~AudioOutput() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

AudioOutput::Gains AudioOutput::Spatial(const AudioSource& source, float volume, const AudioListener* listener) {
  float gain = source.mute ? 0.0f : volume * AudioListener::volume();
  const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  Gains g{gain, gain};
  if (blend <= 0 || listener == nullptr) return g;
  const Vector3 offset = source.transform().position() - listener->transform().position();
  const float distance = offset.length();
  const float minDistance = std::max(0.01f, source.minDistance);
  float attenuation = distance <= minDistance ? 1.0f : minDistance / distance;
  if (distance >= source.maxDistance) attenuation = 0;
  const float pan = distance > 1e-4f ? std::clamp(Vector3::Dot(offset / distance, listener->transform().right()), -1.0f, 1.0f) : 0;
  const float angle = (pan + 1) * 0.25f * Scalar::PI;
  const float left = std::cos(angle) * std::sqrt(2.0f), right = std::sin(angle) * std::sqrt(2.0f);
  g.left = gain * ((1 - blend) + blend * attenuation * left);
  g.right = gain * ((1 - blend) + blend * attenuation * right);
  return g;
}

std::shared_ptr<const AudioOutput::Samples> AudioOutput::SamplesOf(const AudioClip& clip) {
  auto& cached = clips_[&clip];
  // A clip at the address of a freed one is another clip.
  if (cached == nullptr || cached->data.size() != clip.data().size() || cached->frequency != clip.frequency() ||
      cached->channels != clip.channels()) {
    auto samples = std::make_shared<Samples>();
    samples->data = clip.data();
    samples->channels = std::max(1, clip.channels());
    samples->frequency = clip.frequency();
    cached = std::move(samples);
  }
  return cached;
}

void AudioOutput::Started(const AudioSource& source, const AudioClip& clip, bool oneShot, float volume) {
  Voice voice{const_cast<AudioSource*>(&source), &source, SamplesOf(clip)};
  voice.oneShot = oneShot;
  voice.loop = !oneShot && source.loop;
  voice.volumeScale = source.volume > 0 ? volume / source.volume : 1;
  voice.pitch = source.pitch;
  voice.gains = Spatial(source, volume, SceneObject::FindFirst<AudioListener>());
  DeviceLock lock(device_);
  if (!oneShot) std::erase_if(voices_, [&](const Voice& v) { return v.key == &source && !v.oneShot; });
  voices_.push_back(voice);
}

void AudioOutput::Stopped(const AudioSource& source) {
  DeviceLock lock(device_);
  std::erase_if(voices_, [&](const Voice& v) { return v.key == &source; });
}

void AudioOutput::Paused(const AudioSource& source, bool paused) {
  DeviceLock lock(device_);
  for (Voice& v : voices_) {
    if (v.key == &source && !v.oneShot) v.paused = paused;
  }
}

void AudioOutput::Mix(float /*seconds*/) {
  // Voices of live sources follow their source's settings; finished ones go.
  const AudioListener* listener = SceneObject::FindFirst<AudioListener>();
  DeviceLock lock(device_);
  std::erase_if(voices_, [](const Voice& v) { return v.done || !v.source; });
  for (Voice& v : voices_) {
    const AudioSource& source = *v.source;
    v.pitch = source.pitch;
    if (!v.oneShot) v.loop = source.loop;
    v.gains = Spatial(source, source.volume * v.volumeScale, listener);
  }
  if (device_ != 0) SDL_PauseAudioDevice(device_, held_ || AudioListener::pause() ? 1 : 0);
}

int AudioOutput::voices() const {
  DeviceLock lock(device_);
  return static_cast<int>(voices_.size());
}

void AudioOutput::Hold(bool held) {
  held_ = held;
  if (device_ != 0) SDL_PauseAudioDevice(device_, held_ || AudioListener::pause() ? 1 : 0);
}

void AudioOutput::Render(float* out, int frames) {
  DeviceLock lock(device_);
  RenderLocked(out, frames);
}

void AudioOutput::RenderLocked(float* out, int frames) {
  std::fill(out, out + static_cast<ptrdiff_t>(frames) * 2, 0.0f);
  for (Voice& v : voices_) {
    if (v.paused || v.done) continue;
    const std::vector<float>& data = v.samples->data;
    const int channels = v.samples->channels;
    const int64_t length = static_cast<int64_t>(data.size()) / channels;
    if (length == 0) {
      v.done = true;
      continue;
    }
    const double step = static_cast<double>(v.samples->frequency) / frequency_ * std::max(0.01f, std::fabs(v.pitch));
    for (int i = 0; i < frames; ++i) {
      if (v.position >= static_cast<double>(length)) {
        if (!v.loop) {
          v.done = true;
          break;
        }
        v.position = std::fmod(v.position, static_cast<double>(length));
      }
      const int64_t at = static_cast<int64_t>(v.position);
      const int64_t next = at + 1 < length ? at + 1 : (v.loop ? 0 : at);
      const float t = static_cast<float>(v.position - static_cast<double>(at));
      auto sample = [&](int channel) {
        const int c = std::min(channel, channels - 1);
        return data[static_cast<size_t>(at * channels + c)] * (1 - t) + data[static_cast<size_t>(next * channels + c)] * t;
      };
      out[i * 2] += sample(0) * v.gains.left;
      out[i * 2 + 1] += sample(1) * v.gains.right;
      v.position += step;
    }
  }
  for (ptrdiff_t i = 0; i < static_cast<ptrdiff_t>(frames) * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioOutput::Callback(void* self, Uint8* stream, int bytes) {
  // SDL holds the device lock while it calls back.
  static_cast<AudioOutput*>(self)->RenderLocked(reinterpret_cast<float*>(stream),
                                                bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace platform::window
