#pragma once
// Sound out of an SDL audio device: every playing source of the audio layer is mixed in, with
// its loop, volume, pitch and mute, and for 3D sources the distance attenuation and the panning
// seen from the scene's listener. Without a sound card the dummy driver takes the samples.
#include <SDL.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"

namespace platform::window {

class AudioOutput : public AudioBackend {
 public:
  // Opens the default device, or the dummy driver when that fails (one log line); nullptr when
  // neither opens.
  static std::unique_ptr<AudioOutput> Open();
  ~AudioOutput() override;

  void Started(const AudioSource& source, const AudioClip& clip, bool oneShot, float volume) override;
  void Stopped(const AudioSource& source) override;
  void Paused(const AudioSource& source, bool paused) override;
  void Mix(float seconds) override;

  int voices() const;
  int frequency() const { return frequency_; }
  // Mixes the next `frames` stereo frames into `out` as the device would.
  void Render(float* out, int frames);
  // Keeps the device from taking samples (a test reads the mix itself with Render).
  void Hold(bool held);

  struct Gains {
    float left = 1;
    float right = 1;
  };
  // What one source sounds like from the listener (none: as a 2D sound): its volume, distance and side.
  static Gains Spatial(const AudioSource& source, float volume, const AudioListener* listener);

 private:
  AudioOutput() = default;
  // A clip's samples, shared by its voices: the device's thread never reads an asset that the
  // engine may free meanwhile.
  struct Samples {
    std::vector<float> data;
    int channels = 1;
    int frequency = 0;
  };
  std::shared_ptr<const Samples> SamplesOf(const AudioClip& clip);
  struct Voice {
    Handle<AudioSource> source;  // read on the main thread only
    const AudioSource* key;      // compare only
    std::shared_ptr<const Samples> samples;
    double position = 0;
    float volumeScale = 1;  // of the source's volume (one-shots)
    bool oneShot = false;
    bool loop = false;
    bool paused = false;
    bool done = false;
    float pitch = 1;
    Gains gains;
  };
  static void Callback(void* self, Uint8* stream, int bytes);
  void RenderLocked(float* out, int frames);
  bool held_ = false;
  SDL_AudioDeviceID device_ = 0;
  int frequency_ = 48000;
  std::vector<Voice> voices_;  // guarded by the device lock
  std::map<const AudioClip*, std::shared_ptr<const Samples>> clips_;  // main thread
};

}  // namespace platform::window
