#pragma once
// Audio sources, the listener and the audio system. Playback is tracked on the unscaled
// clock (sound goes on at time scale 0); what is heard goes to an AudioBackend. Headless runs
// use the recording backend, whose log tells tests what played, where and how loud.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/content/Fields.h"
#include "platform/core/Engine.h"

namespace platform {

class AudioSource;

// Where sound goes. A real output reads the playing sources each frame in Mix.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // `volume` is the source's volume times the one-shot scale (1 for Play).
  virtual void Started(const AudioSource& source, const AudioClip& clip, bool oneShot, float volume) = 0;
  virtual void Stopped(const AudioSource& source) = 0;
  virtual void Paused(const AudioSource& source, bool paused) = 0;
  virtual void Mix(float /*seconds*/) {}
};

struct AudioEvent {
  enum class Kind { Play, PlayOnce, Stop, Pause, UnPause };
  Kind kind;
  std::string source;  // the source's object name
  std::string clip;    // empty for Stop, Pause and UnPause
  float volume = 1;    // the source's volume (times the one-shot scale)
  float listenerVolume = 1;
  float pitch = 1;
  bool loop = false;
  const AudioSource* from = nullptr;  // compare only; the source may be gone
};

class RecordingAudioBackend : public AudioBackend {
 public:
  void Started(const AudioSource& source, const AudioClip& clip, bool oneShot, float volume) override;
  void Stopped(const AudioSource& source) override;
  void Paused(const AudioSource& source, bool paused) override;
  const std::vector<AudioEvent>& events() const { return events_; }
  // Plays and one-shots only, in order.
  std::vector<AudioEvent> plays() const;
  void Clear() { events_.clear(); }

 private:
  void Record(AudioEvent::Kind kind, const AudioSource& source, const AudioClip* clip, float volume);
  std::vector<AudioEvent> events_;
};

class AudioSource : public Component {
 public:
  ENGINE_TYPE(AudioSource)
  AudioClip* clip = nullptr;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  // Plays when the component becomes enabled on an active object.
  bool playOnCreate = true;
  int priority = 128;
  // 3D settings, kept for a spatial mixer.
  float spatialBlend = 0;
  float minDistance = 1;
  float maxDistance = 500;
  float dopplerLevel = 1;
  float spread = 0;
  static void Describe(content::Fields<AudioSource>& f) {
    f.Add("clip", &AudioSource::clip)
        .Add("volume", &AudioSource::volume)
        .Add("pitch", &AudioSource::pitch)
        .Add("loop", &AudioSource::loop)
        .Add("mute", &AudioSource::mute)
        .Add("playOnCreate", &AudioSource::playOnCreate)
        .Add("priority", &AudioSource::priority)
        .Add("spatialBlend", &AudioSource::spatialBlend)
        .Add("minDistance", &AudioSource::minDistance)
        .Add("maxDistance", &AudioSource::maxDistance)
        .Add("dopplerLevel", &AudioSource::dopplerLevel)
        .Add("spread", &AudioSource::spread);
  }

  // Plays `clip` from the start (restarting it when it plays). Nothing without a clip, or
  // when the source is not active and enabled.
  void Play();
  // Plays `clip` once over whatever plays, at volume × `volumeScale`.
  void PlayOnce(AudioClip* oneShot, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();
  // Playing or paused clip or one-shot still sounding (not paused).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the clip.
  float time() const { return static_cast<float>(position_); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  void Advance(double seconds);
  bool playing_ = false;
  bool paused_ = false;
  double position_ = 0;
  std::vector<double> oneShotsLeft_;
};

// The ears of the scene; one per scene in practice. The global volume scales every source.
class AudioListener : public Component {
 public:
  ENGINE_TYPE(AudioListener)
  static float volume();
  static void set_volume(float volume);
  static bool pause();
  static void set_pause(bool paused);
};

class AudioSystem : public EngineSystem {
 public:
  AudioSystem();
  void EndFrame() override;

  // The current backend (recording unless replaced).
  AudioBackend& backend() { return *backend_; }
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  // The recording backend, or nullptr when another one is in use.
  RecordingAudioBackend* recorder() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

  float listenerVolume = 1;
  bool listenerPaused = false;

 private:
  friend class AudioSource;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Handle<AudioSource>> sources_;
};

}  // namespace platform
