#pragma once

#include <cstddef>

#include <audiere.h>

namespace audiere_layer {

// Interleaved samples of the given format as floats in -1..1 (U8 around 128, S16 over 32768).
void ToFloat(const void* samples, std::size_t count, audiere::SampleFormat format, float* out);

} // namespace audiere_layer
