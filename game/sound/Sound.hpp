// A sound effect or music track: a resource whose contents are one output stream
// of the audio device. WAV files are decoded whole when the sound loads; Ogg
// Vorbis files are streamed from the file while they play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <audiere.h>

#include "game/res/IResource.hpp"

namespace common {
class Tokenizer;
} // namespace common

namespace sound {

class Sound_pimpl;

class Sound : public res::IResource {
public:
    // The format comes from the file name's extension (".wav", ".wave" or ".ogg",
    // in any case); any other throws. The sound joins its group.
    Sound(const std::wstring& name, const std::wstring& context, const std::wstring& fileName, std::uint32_t group);
    ~Sound() override;

    // Play, Resume and Stop load the sound first: the idle clean-up may have
    // taken its stream.
    // From the start, at the group volume times the main volume.
    void Play();
    // From where the stream stopped, at the same volume as Play.
    void Resume();
    // Stops the stream and rewinds it.
    void Stop();

    // Null while Unloaded. Users set it to repeat and pause it.
    audiere::OutputStream* GetStream() const;
    const std::wstring& GetFileName() const;
    std::uint32_t GetGroup() const;
    // FF_WAV or FF_OGG.
    audiere::FileFormat GetFileFormat() const;

protected:
    void OnLoad() override;
    void OnUnload() override;

private:
    void ApplyVolume();

    std::unique_ptr<Sound_pimpl> m_Pimpl;
};

// The factory of the type "Sound": the file name, then optionally
// "SoundGroup" = number (group 0 without it), then ";".
res::IResource* CreateSoundResource(const std::wstring& name, const std::wstring& context,
                                    common::Tokenizer& tokenizer);

} // namespace sound
