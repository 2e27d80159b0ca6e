// Typed reading of configuration values: the game constants and the display
// settings of the main configuration are read through these. A missing key gives
// the configuration's own error; a text that does not convert gives
// "Cannot read configuration data from path: "<key>". Conversion error.".
// The destination keeps its value when a read fails.
#pragma once

#include <cstdint>
#include <string>

#include "Common/MathTypes.hpp"

namespace common {
class Config;
} // namespace common

void ReadConfigString(const common::Config& config, const std::wstring& key, std::wstring& out);
// Decimal digits only.
void ReadConfigUnsigned(const common::Config& config, const std::wstring& key, std::uint32_t& out);
void ReadConfigFloat(const common::Config& config, const std::wstring& key, float& out);
// 0xAARRGGBB from any form of common::ParseColor.
void ReadConfigColor(const common::Config& config, const std::wstring& key, std::uint32_t& out);
void ReadConfigBool(const common::Config& config, const std::wstring& key, bool& out);
// "left, top, right, bottom".
void ReadConfigRect(const common::Config& config, const std::wstring& key, common::RECTF& out);
// "x, y", split at the first comma.
void ReadConfigPair(const common::Config& config, const std::wstring& key, common::VEC2& out);

// One element of a list of numbers; "String conversion error: <text>" otherwise.
float ParseFloatElement(const std::wstring& text);
