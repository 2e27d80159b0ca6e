// Calls of the layer's own that audiere does not have: why the default device is
// silent, and control over the mixer for tests.
#pragma once

#include "audiere.h"

namespace audiere_layer {

// The device's mix: 48 kHz, two interleaved float channels.
constexpr int MIX_RATE = 48000;

// When the default device ("" or "autodetect") found no audio output to open and
// plays into nothing instead, the reason (SDL's words); null for a device with an
// output, one opened as "null" on purpose, or one this layer did not make.
const char* GetSilenceReason(audiere::AudioDevice* device);

// Stops the device's own output for good (the SDL callback, or the silent device's
// clock) and mixes the next frames stereo frames into out (2 × frames floats),
// decoding ahead first as the device's thread would, so tests see exact output
// without real time passing; 0 frames only stop the output. False for a device
// this layer did not make.
bool MixForTest(audiere::AudioDevice* device, float* out, int frames);

} // namespace audiere_layer
