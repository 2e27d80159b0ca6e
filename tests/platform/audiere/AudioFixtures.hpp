// Sound files made in the tests, an in-memory audiere file that can be made to
// fail, and a scratch folder per test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <audiere.h>

namespace audieretest {

// A fresh folder below TIDEWICK_TEST_TMP for the running test, removed after it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return m_Path / name; }

private:
    std::filesystem::path m_Path;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_Name;
    bool m_HadValue;
    std::string m_OldValue;
};

// The bytes of a file; reads and seeks throw once it is set failing, as the
// program's streams do when their archive or disk fails.
class MemoryFile final : public audiere::RefImplementation<audiere::File> {
public:
    explicit MemoryFile(std::string data) : m_Data(std::move(data)) {}

    void SetFailing(bool failing) { m_Failing = failing; }

    int read(void* buffer, int size) override;
    bool seek(int position, SeekMode mode) override;
    int tell() override;

private:
    std::string m_Data;
    std::size_t m_Position = 0;
    bool m_Failing = false;
};

std::string Le16(std::uint16_t value);
std::string Le32(std::uint32_t value);
// A RIFF chunk with its pad byte; size overrides the size field when not negative.
std::string Chunk(const std::string& id, const std::string& body, std::int64_t size = -1);
std::string FmtBody(int channels, int rate, int bits, int formatTag = 1);
std::string Riff(const std::string& chunks);
// A PCM WAV file: samples interleaved, 8-bit ones unsigned (0..255), 16-bit ones signed.
std::string MakeWav(int channels, int rate, int bits, const std::vector<int>& samples);
// The value the mixer gives a sample of the file.
float SampleValue(int bits, int sample);

// Samples of white noise in -0.5..0.5, the same on every run.
std::vector<float> Noise(int count);

// An Ogg Vorbis file encoded from interleaved samples in -1..1.
std::string MakeOgg(int channels, int rate, const std::vector<float>& samples);

// Checks the format of a seekable source and its length.
void ExpectSource(audiere::SampleSource& source, int channels, int rate, audiere::SampleFormat format, int length);

// The silent device, its clock stopped: it moves on only by MixFrames.
audiere::AudioDevice* OpenTestDevice();

// Frames of the device's mix as interleaved stereo floats.
std::vector<float> MixFrames(const audiere::AudioDevicePtr& device, int frames);

// An output stream over a file in memory.
audiere::OutputStreamPtr OpenMemorySound(const audiere::AudioDevicePtr& device, const std::string& data,
                                         bool streaming, audiere::FileFormat format = audiere::FF_AUTODETECT);

} // namespace audieretest
