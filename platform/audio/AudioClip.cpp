#include "platform/audio/AudioClip.h"

#include <cstring>

namespace platform {
namespace {

uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::FromWav(const std::string& bytes, const std::string& file) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<AudioClip> {
    throw content::ContentError("content error in " + file + ": " + why);
  };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    return fail("not a WAV file");
  }
  int format = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
  const char* pcm = nullptr;
  size_t pcmSize = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const uint32_t size = Le32(bytes, at + 4);
    const size_t body = at + 8;
    if (size > bytes.size() - body) return fail("chunk '" + id + "' runs past the end of the file");
    if (id == "fmt ") {
      if (size < 16) return fail("short format chunk");
      format = Le16(bytes, body);
      channels = Le16(bytes, body + 2);
      rate = static_cast<int>(Le32(bytes, body + 4));
      bits = Le16(bytes, body + 14);
    } else if (id == "data") {
      pcm = bytes.data() + body;
      pcmSize = size;
    }
    at = body + size + (size & 1);
  }
  if (format != 1 || (bits != 8 && bits != 16)) return fail("only 8- and 16-bit integer PCM is supported");
  if (channels < 1 || channels > 8 || rate <= 0) return fail("bad channel count or sample rate");
  if (pcm == nullptr) return fail("no data chunk");
  auto clip = std::make_unique<AudioClip>();
  clip->frequency_ = rate;
  clip->channels_ = channels;
  const size_t bytesPerSample = static_cast<size_t>(bits / 8);
  const size_t count = pcmSize / bytesPerSample / static_cast<size_t>(channels) * static_cast<size_t>(channels);
  clip->data_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    if (bits == 8) {
      clip->data_[i] = (static_cast<uint8_t>(pcm[i]) - 128) / 128.0f;
    } else {
      int16_t v = 0;
      std::memcpy(&v, pcm + i * 2, 2);  // little-endian hosts only, as the rest of the game
      clip->data_[i] = static_cast<float>(v) / 32768.0f;
    }
  }
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> data, int frequency,
                                                  int channels) {
  auto clip = std::make_unique<AudioClip>();
  clip->set_name(std::move(name));
  clip->frequency_ = frequency;
  clip->channels_ = channels < 1 ? 1 : channels;
  clip->data_ = std::move(data);
  return clip;
}

}  // namespace platform
