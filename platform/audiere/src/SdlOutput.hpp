#pragma once

#include <memory>
#include <string>

#include <SDL.h>

namespace audiere_layer {

class MixerDevice;

// The system's audio output through SDL: 48 kHz stereo float, filled by the
// device's mix from SDL's audio thread.
class SdlOutput {
public:
    // Null when SDL has no audio output to open, with SDL's reason in failure.
    static std::unique_ptr<SdlOutput> Open(MixerDevice& device, std::string& failure);
    ~SdlOutput();
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    // No more callbacks once this returns.
    void Pause();

private:
    explicit SdlOutput(SDL_AudioDeviceID id) : m_Id(id) {}
    static void SDLCALL Callback(void* device, Uint8* stream, int length);

    SDL_AudioDeviceID m_Id;
};

} // namespace audiere_layer
