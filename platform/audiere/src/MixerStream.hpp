#pragma once

#include <memory>
#include <mutex>

#include <audiere.h>

#include "PcmFeed.hpp"

namespace audiere_layer {

class MixerDevice;

// An output stream of the mixer: playing state, volume, pan and pitch over a feed.
// It keeps its device alive and is known to it from construction to destruction.
class MixerStream final : public audiere::RefImplementation<audiere::OutputStream> {
public:
    MixerStream(MixerDevice& device, std::unique_ptr<PcmFeed> feed);
    ~MixerStream() override;

    void play() override;
    void stop() override;
    bool isPlaying() override;
    void reset() override;
    void setRepeat(bool repeat) override;
    bool getRepeat() override;
    void setVolume(float volume) override;
    float getVolume() override;
    void setPan(float pan) override;
    float getPan() override;
    void setPitchShift(float shift) override;
    float getPitchShift() override;
    bool isSeekable() override;
    int getLength() override;
    void setPosition(int position) override;
    int getPosition() override;

    // Mix lock held: adds this stream's next frames to the mix.
    void MixInto(float* out, int frames);
    // Decode lock held: decodes ahead, about frames frames at the most.
    void Fill(int frames);

private:
    // The decode lock when the feed decodes, else nothing.
    std::unique_lock<std::mutex> LockDecoding();
    // Mix lock held.
    void UpdateGains();

    audiere::RefPtr<MixerDevice> m_Device;
    std::unique_ptr<PcmFeed> m_Feed;

    // Under the mix lock.
    bool m_Playing = false;
    float m_Volume = 1.0f;
    float m_Pan = 0.0f;
    float m_PitchShift = 1.0f;
    float m_GainLeft = 1.0f;
    float m_GainRight = 1.0f;
};

} // namespace audiere_layer
