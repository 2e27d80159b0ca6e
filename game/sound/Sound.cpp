/*
 * Implements sounds that hold an audio stream only while loaded. Construction fixes the format and
 * joins the volume group, without opening the file. Play, Resume and Stop make sure the stream
 * exists and then drive it, and unloading drops it again. The factory at the end builds a sound
 * from its definition text.
 */
#include "game/sound/Sound.hpp"

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/Strings.hpp"
#include "Common/Tokenizer.hpp"
#include "game/res/DefinitionReader.hpp"
#include "game/res/ResourceFile.hpp"
#include "game/sound/MyFile.hpp"
#include "game/sound/SoundDevice.hpp"
#include "game/sound/SoundGroups.hpp"

namespace sound {

namespace {

const wchar_t* const SOURCE = L"Sound";

audiere::FileFormat FormatOfFile(const std::wstring& fileName)
{
    std::wstring extension = common::GetExtension(fileName);
    // Lowering a copy of the extension makes ".OGG" and ".ogg" equal while the file name itself
    // stays as given.
    common::ToLower(extension);
    if (extension == L".wav" || extension == L".wave")
        return audiere::FF_WAV;
    if (extension == L".ogg")
        return audiere::FF_OGG;
    throw common::Error(L"Unrecognized sound file type: " + fileName, SOURCE, __LINE__);
}

} // namespace

class Sound_pimpl {
public:
    Sound_pimpl(const std::wstring& fileName, std::uint32_t group)
        : FileName(fileName), Group(group), FileFormat(FormatOfFile(fileName))
    {
    }

    std::wstring FileName;
    std::uint32_t Group;
    audiere::FileFormat FileFormat;
    // Null while Unloaded.
    audiere::OutputStreamPtr Stream;
};

Sound::Sound(const std::wstring& name, const std::wstring& context, const std::wstring& fileName,
             std::uint32_t group)
    : IResource(name, context), m_Pimpl(std::make_unique<Sound_pimpl>(fileName, group))
{
    // The index operator creates a group not seen before, with volume 1.0. The set holds plain
    // pointers, so the destructor has to take this one out again.
    g_SoundGroups[group].Sounds.insert(this);
}

Sound::~Sound()
{
    // Uses find, since the index operator would create a group just to erase from it.
    const auto group = g_SoundGroups.find(m_Pimpl->Group);
    if (group != g_SoundGroups.end())
        group->second.Sounds.erase(this);
}

void Sound::Play()
{
    // Load has to come first, because ApplyVolume and the calls after it go through the stream,
    // which is null while unloaded.
    Load();
    // The volume is set on every start: a newly opened stream does not know it, and volume changes
    // reach only the sounds playing at that moment.
    ApplyVolume();
    m_Pimpl->Stream->setPosition(0);
    m_Pimpl->Stream->play();
}

void Sound::Resume()
{
    // If the stream was unloaded since it stopped, its position went with it and the sound resumes
    // from the beginning.
    Load();
    ApplyVolume();
    m_Pimpl->Stream->play();
}

void Sound::Stop()
{
    Load();
    m_Pimpl->Stream->stop();
    m_Pimpl->Stream->setPosition(0);
}

audiere::OutputStream* Sound::GetStream() const
{
    return m_Pimpl->Stream.get();
}

const std::wstring& Sound::GetFileName() const
{
    return m_Pimpl->FileName;
}

std::uint32_t Sound::GetGroup() const
{
    return m_Pimpl->Group;
}

audiere::FileFormat Sound::GetFileFormat() const
{
    return m_Pimpl->FileFormat;
}

void Sound::OnLoad()
{
    // Ogg files are decoded piece by piece during playback, so their file stays open as long as
    // the stream; WAV files are read in full here.
    const bool streaming = m_Pimpl->FileFormat == audiere::FF_OGG;
    res::LogResource(
        (common::Formatter(streaming ? L"Loading sound stream from \"#\"" : L"Loading sound from \"#\"") %
         m_Pimpl->FileName)
            .str());
    // A new MyFile has a count of 0, and this smart pointer takes the first reference. When it
    // goes out of scope, the file lives on only if the sample source still holds it.
    const audiere::FilePtr file(new MyFile(m_Pimpl->FileName));
    const audiere::SampleSourcePtr source(audiere::OpenSampleSource(file, m_Pimpl->FileFormat));
    m_Pimpl->Stream = audiere::OpenSound(g_Device, source, streaming);
    if (!m_Pimpl->Stream)
        throw common::Error(L"audiere::OpenSound failed for file: " + m_Pimpl->FileName, SOURCE, __LINE__);
}

void Sound::OnUnload()
{
    m_Pimpl->Stream = nullptr;
}

void Sound::ApplyVolume()
{
    // A group at 0.5 under a main volume of 0.8 plays at 0.4.
    m_Pimpl->Stream->setVolume(GetGroupVolume(m_Pimpl->Group) * g_MainVolume);
}

res::IResource* CreateSoundResource(const std::wstring& name, const std::wstring& context,
                                    common::Tokenizer& tokenizer)
{
    tokenizer.Expect(common::TOKEN_STRING);
    const std::wstring fileName = tokenizer.GetString();
    tokenizer.Next();
    const std::uint32_t group = res::ReadOptionalUnsigned(tokenizer, L"SoundGroup", SOUND_GROUP_DEFAULT);
    tokenizer.ExpectSymbol(L';');
    // Moves past the semicolon to the start of the next definition, where the loop in
    // ReadResources continues.
    tokenizer.Next();
    // The sound is created only after its whole definition has been read, so a syntax error leaves
    // nothing registered.
    return new Sound(name, context, fileName, group);
}

} // namespace sound
