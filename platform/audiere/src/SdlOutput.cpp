/*
 * Opens SDL's default audio output and keeps it fed from a MixerDevice. Open starts the audio
 * subsystem, opens the device and unpauses it; from then on SDL's audio thread runs Callback,
 * which hands the buffer to the device's Mix. SDL holds the MixerDevice as a raw pointer, so it
 * must outlive the callbacks. The destructor undoes Open's steps in reverse order.
 */
#include "SdlOutput.hpp"

#include <cstring>

#include <audiere_layer.h>

#include "MixerDevice.hpp"

namespace audiere_layer {

namespace {

// About 21 ms at 48 kHz.
constexpr Uint16 BufferFrames = 1024;

} // namespace

std::unique_ptr<SdlOutput> SdlOutput::Open(MixerDevice& device, std::string& failure)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = MIX_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = BufferFrames;
    wanted.callback = &SdlOutput::Callback;
    wanted.userdata = &device;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id == 0) {
        // The error text is taken before the subsystem is shut down. There is no SdlOutput yet
        // whose destructor would balance SDL_InitSubSystem, so it is done here.
        failure = std::string("SDL audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlOutput> output(new SdlOutput(id));
    // SDL opens devices paused: the first callback can come only after this.
    SDL_PauseAudioDevice(id, 0);
    return output;
}

SdlOutput::~SdlOutput()
{
    SDL_CloseAudioDevice(m_Id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlOutput::Pause()
{
    SDL_PauseAudioDevice(m_Id, 1);
}

void SDLCALL SdlOutput::Callback(void* device, Uint8* stream, int length)
{
    try {
        // length is in bytes and a stereo float frame takes 8: 8192 bytes are 1024 frames.
        static_cast<MixerDevice*>(device)->Mix(reinterpret_cast<float*>(stream),
                                               length / static_cast<int>(2 * sizeof(float)));
    } catch (...) {
        // An exception must not travel up through SDL's C code, so a failed mix plays as silence.
        std::memset(stream, 0, static_cast<std::size_t>(length));
    }
}

} // namespace audiere_layer
