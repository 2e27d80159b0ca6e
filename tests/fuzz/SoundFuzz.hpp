// The sound files: the input as an audiere file in memory, opened as a sample
// source of one format and decoded to its end, then again after a seek.
#pragma once

#include <cstddef>
#include <cstdint>

#include <audiere.h>

namespace fuzz {

void DecodeSound(const std::uint8_t* data, std::size_t size, audiere::FileFormat format);

} // namespace fuzz
