// Minutes and seconds as the HUD and the summaries show a time: "1:05".
#pragma once

#include <cstdint>
#include <string>

// The minutes are not limited to two digits: 6000 gives "100:00".
std::wstring FormatTime(std::uint32_t seconds);
