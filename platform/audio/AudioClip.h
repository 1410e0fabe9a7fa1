#pragma once
// Sound clips: PCM WAV files under content/, loaded by name ("audio/click" reads
// content/audio/click.wav) with platform::ResourceStore::Load<platform::AudioClip>.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/Fields.h"

namespace platform {

class AudioClip : public Asset {
 public:
  std::string_view TypeName() const override { return "AudioClip"; }

  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Sample frames (one sample per channel each).
  int64_t samples() const { return static_cast<int64_t>(data_.size()) / channels_; }
  // Seconds.
  float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / static_cast<float>(frequency_) : 0; }
  // Interleaved samples in -1..1.
  const std::vector<float>& data() const { return data_; }

  // Reads a RIFF WAV of 8- or 16-bit integer PCM; throws content::ContentError naming the file.
  static std::unique_ptr<AudioClip> FromWav(const std::string& bytes, const std::string& file);
  // A clip from samples (tests, generated sounds).
  static std::unique_ptr<AudioClip> FromSamples(std::string name, std::vector<float> data, int frequency,
                                                int channels = 1);

 private:
  int frequency_ = 0;
  int channels_ = 1;
  std::vector<float> data_;
};

}  // namespace platform
