// The library's functions: opening devices, files, sources and sounds.
#include <audiere.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <audiere_layer.h>

#include "MixerDevice.hpp"
#include "OggSampleSource.hpp"
#include "StdioFile.hpp"
#include "WavSampleSource.hpp"

namespace audiere {

namespace {

// Frames asked for in each read when a whole sound is loaded; the sample buffer grows by this much
// at a time.
constexpr int DecodeChunk = 4096;

} // namespace

// A null name counts as the empty one, and the second parameter is ignored. An unknown name, or an
// exception while opening, gives null.
AudioDevice* OpenDevice(const char* name, const char*)
{
    const std::string_view device = name != nullptr ? name : "";
    try {
        std::string failure;
        if (device.empty() || device == "autodetect") {
            if (AudioDevice* output = audiere_layer::MixerDevice::OpenSdl(failure))
                return output;
            // An empty reason would mean silence was asked for, so a failure without words gets a
            // text of its own; otherwise GetSilenceReason would return null for this device.
            return audiere_layer::MixerDevice::OpenSilent(failure.empty() ? "no audio output" : failure);
        }
        // Asked for by name, the SDL output has no silent fallback: the caller gets null when it
        // cannot be opened.
        if (device == "sdl")
            return audiere_layer::MixerDevice::OpenSdl(failure);
        if (device == "null")
            return audiere_layer::MixerDevice::OpenSilent();
    } catch (...) {
    }
    return nullptr;
}

File* OpenFile(const char* filename, bool writeable)
{
    return audiere_layer::StdioFile::Open(filename, writeable);
}

SampleSource* OpenSampleSource(const FilePtr& file, FileFormat file_format)
{
    if (!file)
        return nullptr;
    try {
        switch (file_format) {
        case FF_AUTODETECT:
            // Both decoders are tried on the same file. The Ogg one seeks back to the start before
            // it reads, so what the WAV attempt consumed does not matter.
            if (SampleSource* wav = audiere_layer::WavSampleSource::Open(file))
                return wav;
            return audiere_layer::OggSampleSource::Open(file);
        case FF_WAV:
            return audiere_layer::WavSampleSource::Open(file);
        case FF_OGG:
            return audiere_layer::OggSampleSource::Open(file);
        default:
            return nullptr;
        }
    } catch (...) {
        return nullptr;
    }
}

SampleSource* OpenSampleSource(const char* filename, FileFormat file_format)
{
    // A file that did not open becomes an empty pointer, which the other overload turns into null.
    return OpenSampleSource(FilePtr(OpenFile(filename, false)), file_format);
}

OutputStream* OpenSound(const AudioDevicePtr& device, const SampleSourcePtr& source, bool streaming)
{
    if (!device || !source)
        return nullptr;
    // A streamed sound hands over its source undecoded; the rest of this function reads the source
    // to its end first.
    if (streaming)
        return device->openStream(source.get());
    try {
        int channels = 0;
        int rate = 0;
        SampleFormat format = SF_U8;
        source->getFormat(channels, rate, format);
        // Bytes per frame over all channels, such as 4 for 16-bit stereo.
        const int frameSize = channels * GetSampleSize(format);
        if (frameSize <= 0)
            return nullptr;
        std::vector<unsigned char> samples;
        // The length only saves reallocations. The loop below finds the real end itself, so a
        // source without a known length loads as well.
        if (source->isSeekable())
            samples.reserve(static_cast<std::size_t>(source->getLength()) * frameSize);
        int frames = 0;
        for (;;) {
            // Makes room for one full chunk behind the frames already read. A sound of 10000
            // frames is read as 4096, 4096 and 1808, and the short third read ends the loop.
            samples.resize(static_cast<std::size_t>(frames + DecodeChunk) * frameSize);
            const int got = source->read(DecodeChunk, samples.data() + static_cast<std::size_t>(frames) * frameSize);
            if (got <= 0)
                break;
            // A source that reports more than it was asked for must not push the count past the
            // end of the buffer.
            frames += std::min(got, DecodeChunk);
            // Sources give fewer frames than asked for only at their end.
            if (got < DecodeChunk)
                break;
        }
        // The vector is usually longer than the sound, so the counted frames are passed and not
        // its size.
        return device->openBuffer(samples.data(), frames, channels, rate, format);
    } catch (...) {
        return nullptr;
    }
}

OutputStream* OpenSound(const AudioDevicePtr& device, const FilePtr& file, bool streaming, FileFormat file_format)
{
    return OpenSound(device, SampleSourcePtr(OpenSampleSource(file, file_format)), streaming);
}

OutputStream* OpenSound(const AudioDevicePtr& device, const char* filename, bool streaming, FileFormat file_format)
{
    return OpenSound(device, SampleSourcePtr(OpenSampleSource(filename, file_format)), streaming);
}

} // namespace audiere

namespace audiere_layer {

const char* GetSilenceReason(audiere::AudioDevice* device)
{
    // The cast gives null for a null device as well as for another implementation.
    auto* mixer = dynamic_cast<MixerDevice*>(device);
    if (mixer == nullptr || mixer->GetSilenceReason().empty())
        return nullptr;
    // The text belongs to the device, so the pointer must not be used after the device is gone.
    return mixer->GetSilenceReason().c_str();
}

bool MixForTest(audiere::AudioDevice* device, float* out, int frames)
{
    auto* mixer = dynamic_cast<MixerDevice*>(device);
    if (mixer == nullptr)
        return false;
    mixer->MixForTest(out, frames);
    return true;
}

} // namespace audiere_layer
