// The sound tests' world: a fresh resource manager and audio device per test, the
// game data as a folder or an archive behind a VFS that counts the streams it
// hands out and can make them fail, sound files made in the test, and the
// device's mix taken without real time passing.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <audiere.h>
#include <audiere_layer.h>

#include "Common/Config.hpp"
#include "Common/Error.hpp"
#include "Common/SeekableStream.hpp"
#include "game/app/MainConfig.hpp"
#include "game/sound/Sound.hpp"
#include "game/sound/SoundDevice.hpp"
#include "game/sound/SoundGroups.hpp"
#include "game/vfs/VFS.hpp"
#include "game/vfs/VFS_Dir.hpp"
#include "game/vfs/VFS_File.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "tests/game/res/ResTestSupport.hpp"
#include "tests/game/vfs/VfsTestFiles.hpp"
#include "tests/platform/audiere/AudioFixtures.hpp"
#include "tools/qvfs-pack/QvfsPacker.hpp"

namespace soundtest {

namespace fs = std::filesystem;

constexpr int MIX_RATE = audiere_layer::MIX_RATE;

// A stream of the file system that throws on every call once its switch is on,
// as a stream over a vanished disk or archive does.
class SwitchableStream final : public common::SeekableStream {
public:
    SwitchableStream(common::SeekableStream* inner, const std::atomic<bool>& failing)
        : m_Inner(inner), m_Failing(failing)
    {
    }

    std::uint32_t Read(void* data, std::uint32_t bytes) override
    {
        Check();
        return m_Inner->Read(data, bytes);
    }
    std::uint32_t GetSize() const override
    {
        Check();
        return m_Inner->GetSize();
    }
    std::uint32_t GetPos() const override
    {
        Check();
        return m_Inner->GetPos();
    }
    void SetPos(std::uint32_t position) override
    {
        Check();
        m_Inner->SetPos(position);
    }
    void SetPosFromCurrent(std::int32_t offset) override
    {
        Check();
        m_Inner->SetPosFromCurrent(offset);
    }
    void SetPosFromEnd(std::int32_t offset) override
    {
        Check();
        m_Inner->SetPosFromEnd(offset);
    }

protected:
    const wchar_t* GetStreamClassName() const override { return L"SwitchableStream"; }

private:
    void Check() const
    {
        if (m_Failing)
            throw common::Error(L"The disk went away.", L"SoundTest", __LINE__);
    }

    std::unique_ptr<common::SeekableStream> m_Inner;
    const std::atomic<bool>& m_Failing;
};

// A VFS over another that counts the seekable streams it opens and the streams
// given back to it.
class CountingVfs final : public VFS {
public:
    explicit CountingVfs(VFS* inner) : m_Inner(inner) {}

    bool Exists(const std::wstring& name) override { return m_Inner->Exists(name); }
    bool GetSize(const std::wstring& name, std::uint32_t* size) override { return m_Inner->GetSize(name, size); }
    std::uint32_t Read(const std::wstring& name, void* data, std::uint32_t bytes) override
    {
        return m_Inner->Read(name, data, bytes);
    }
    std::uint32_t CopyTo(const std::wstring& name, common::Stream& destination) override
    {
        return m_Inner->CopyTo(name, destination);
    }
    void ReadAll(const std::wstring& name, std::string& out) override { m_Inner->ReadAll(name, out); }
    common::Stream* OpenStream(const std::wstring& name) override { return m_Inner->OpenStream(name); }
    common::SeekableStream* OpenSeekableStream(const std::wstring& name) override
    {
        common::SeekableStream* stream = m_Inner->OpenSeekableStream(name);
        ++Opened;
        return new SwitchableStream(stream, Failing);
    }
    void CloseStream(common::Stream* stream) override
    {
        ++Closed;
        delete stream;
    }

    int Opened = 0;
    int Closed = 0;
    // Read by the device's thread, which decodes streamed sounds.
    std::atomic<bool> Failing{false};

private:
    std::unique_ptr<VFS> m_Inner;
};

// 16-bit stereo at the mix rate, so that every frame of the file is one frame
// of the mix: left rises from 100 in steps of 7, right falls from -100.
inline std::string RampWav(int frames)
{
    std::vector<int> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(100 + 7 * i);
        samples.push_back(-100 - 7 * i);
    }
    return audieretest::MakeWav(2, MIX_RATE, 16, samples);
}

// Stereo Ogg Vorbis at the mix rate.
inline std::string NoiseOgg(int frames)
{
    return audieretest::MakeOgg(2, MIX_RATE, audieretest::Noise(2 * frames));
}

// Every frame of a file decoded by audiere itself, as the mixer sees the
// samples: interleaved floats.
inline std::vector<float> DecodeFrames(const std::string& file, audiere::FileFormat format)
{
    audiere::SampleSourcePtr source(
        audiere::OpenSampleSource(audiere::FilePtr(new audieretest::MemoryFile(file)), format));
    EXPECT_TRUE(source);
    std::vector<float> frames;
    if (!source)
        return frames;
    int channels = 0;
    int rate = 0;
    audiere::SampleFormat sampleFormat = audiere::SF_U8;
    source->getFormat(channels, rate, sampleFormat);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(sampleFormat, audiere::SF_S16);
    std::vector<std::int16_t> block(2 * 1024);
    for (;;) {
        const int got = source->read(1024, block.data());
        if (got <= 0)
            return frames;
        for (int i = 0; i < 2 * got; ++i)
            frames.push_back(block[i] * (1.0f / 32768.0f));
    }
}

// A fresh manager, no sound groups at full main volume and a folder of the
// test's own; the test sets g_Vfs, and the device goes before the manager and
// the game data when the test ends, as the application lets them go.
class SoundWorldFixture : public restest::ManagerFixture {
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        sound::g_SoundGroups.clear();
        sound::g_MainVolume = 1.0f;
        m_Root = vfstest::MakeTestFolder();
    }

    void TearDown() override
    {
        sound::g_Device = nullptr;
        ManagerFixture::TearDown();
        delete g_Vfs;
        g_Vfs = nullptr;
    }

    fs::path m_Root;
};

// Two sound files in the game data: "Sounds\Ramp.wav" and "Music\Noise.ogg".
class SoundFixture : public SoundWorldFixture {
protected:
    static constexpr int WAV_FRAMES = 4000;
    static constexpr int OGG_FRAMES = 3 * MIX_RATE;

    void SetUp() override
    {
        SoundWorldFixture::SetUp();
        MainConfig::Instance().GetConfig().Clear();
        m_Data = m_Root / "GameData";
        fs::create_directories(m_Data);
        WavFile = RampWav(WAV_FRAMES);
        OggFile = NoiseOgg(OGG_FRAMES);
        WriteData("Sounds/Ramp.wav", WavFile);
        WriteData("Music/Noise.ogg", OggFile);
        UseFolder();
        sound::Init();
        audiere_layer::MixForTest(sound::g_Device.get(), nullptr, 0);
    }

    void WriteData(const std::string& path, const std::string& bytes) { vfstest::WriteBytes(m_Data / path, bytes); }

    void UseFolder() { SetVfs(new VFS_Dir(m_Data.wstring())); }
    // The game data packed as it ships; sound files stay stored.
    void UseArchive()
    {
        const fs::path archive = m_Root / "GameData.qvfs";
        qvfspack::PackFolder(m_Data, archive);
        SetVfs(new VFS_File(archive.wstring()));
    }

    CountingVfs& Vfs() { return *m_Vfs; }

    static std::vector<float> Mix(int frames)
    {
        std::vector<float> out(2 * static_cast<std::size_t>(frames));
        EXPECT_TRUE(audiere_layer::MixForTest(sound::g_Device.get(), out.data(), frames));
        return out;
    }

    // Owned by the manager.
    static sound::Sound* MakeSound(const std::wstring& name, const std::wstring& fileName, std::uint32_t group = 0)
    {
        return new sound::Sound(name, L"", fileName, group);
    }

    // The mixed frames must be the reference from frame first on, times the gain,
    // with silence after its end.
    static void ExpectMix(const std::vector<float>& mixed, const std::vector<float>& reference, std::size_t first,
                          float gain)
    {
        for (std::size_t i = 0; i < mixed.size(); ++i) {
            const std::size_t at = 2 * first + i;
            const float expected = at < reference.size() ? reference[at] * gain : 0.0f;
            ASSERT_FLOAT_EQ(mixed[i], expected) << "sample " << i;
        }
    }

    std::string WavFile;
    std::string OggFile;
    fs::path m_Data;

private:
    void SetVfs(VFS* inner)
    {
        delete g_Vfs;
        m_Vfs = new CountingVfs(inner);
        g_Vfs = m_Vfs;
    }

    CountingVfs* m_Vfs = nullptr;
};

} // namespace soundtest
