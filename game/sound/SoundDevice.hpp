// The program's one audio device.
#pragma once

#include <audiere.h>

namespace sound {

// Null before Init and after the application releases it, which it does before
// the resource manager goes, so sounds are deleted without a device.
extern audiere::AudioDevicePtr g_Device;

// Once, when the resource manager exists: registers the type "Sound", opens the
// default audio device and applies the configured volumes.
void Init();

} // namespace sound
