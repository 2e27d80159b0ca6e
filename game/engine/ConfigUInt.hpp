// Unsigned decimal settings of a configuration tree.
#pragma once

#include <cstdint>
#include <string>

namespace common {
class Config;
} // namespace common

// False, the value unchanged, when the item is missing, is not a value or its
// text is not an unsigned decimal number.
bool GetConfigUInt(const common::Config& config, const std::wstring& path, std::uint32_t& value);
// Creates missing sub-configurations on the way.
void SetConfigUInt(common::Config& config, const std::wstring& path, std::uint32_t value);
