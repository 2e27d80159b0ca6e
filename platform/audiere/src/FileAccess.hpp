// Calls into an audiere::File that never throw: files come from the program and
// may report failures by throwing, which must not reach the decoders' C libraries
// or the mixer's thread.
#pragma once

#include <audiere.h>

namespace audiere_layer {

// Reads until size bytes are in or the file ends; -1 when the file failed.
int SafeRead(audiere::File& file, void* buffer, int size);
bool SafeSeek(audiere::File& file, int position, audiere::File::SeekMode mode);
// -1 when the file failed.
int SafeTell(audiere::File& file);

} // namespace audiere_layer
