// Writing sounds as game-data files: 16-bit PCM WAV and Ogg Vorbis through
// libvorbisenc (a fixed stream serial and settings, so the same samples give
// the same bytes). Samples are -1 to 1; failures are common::Error.
#pragma once

#include <filesystem>
#include <vector>

namespace soundgen {

constexpr int SAMPLE_RATE = 44100;

// Interleaved frames of the given channel count.
void WriteWav(const std::vector<double>& samples, int channels, const std::filesystem::path& path);
void WriteOgg(const std::vector<double>& samples, int channels, double quality, const std::filesystem::path& path);

} // namespace soundgen
