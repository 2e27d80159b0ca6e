/*
 * Turns interleaved 8-bit unsigned or 16-bit signed samples into floats; any format other than
 * SF_U8 is read as 16-bit in the machine's own byte order.
 */
#include "SampleConvert.hpp"

#include <cstdint>
#include <cstring>

namespace audiere_layer {

// count is in samples, not frames: a stereo caller passes twice its frame count.
void ToFloat(const void* samples, std::size_t count, audiere::SampleFormat format, float* out)
{
    const auto* bytes = static_cast<const unsigned char*>(samples);
    if (format == audiere::SF_U8) {
        // Byte 0 gives -1, 128 gives 0 and 255 gives 127/128.
        for (std::size_t i = 0; i < count; ++i)
            out[i] = (static_cast<int>(bytes[i]) - 128) * (1.0f / 128.0f);
        return;
    }
    // Callers' buffers need not be aligned for 16-bit reads.
    for (std::size_t i = 0; i < count; ++i) {
        std::int16_t sample;
        std::memcpy(&sample, bytes + 2 * i, sizeof sample);
        out[i] = sample * (1.0f / 32768.0f);
    }
}

} // namespace audiere_layer
