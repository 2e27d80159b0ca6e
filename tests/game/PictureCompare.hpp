// Headless screenshots compared with reference pictures: the back buffer read
// back, saved as PNG, and held against tests/references/<name>.png channel by
// channel. TIDEWICK_UPDATE_REFERENCES=1 writes the references instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <d3d9.h>
#include <gtest/gtest.h>

namespace gametest {

struct PICTURE {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    // 0xAARRGGBB, rows from the top.
    std::vector<std::uint32_t> Pixels;
};

// Through a system-memory copy; an empty picture when the device refuses.
PICTURE ReadBackBuffer(IDirect3DDevice9* device);
bool SavePng(const PICTURE& picture, const std::string& path);
// False, the picture untouched, for a missing or unreadable file.
bool LoadPng(const std::string& path, PICTURE& picture);

// Every channel within the tolerance, at all but the allowed number of pixels.
// The picture is also saved as <name>.png in TIDEWICK_TEST_TMP for a look.
::testing::AssertionResult MatchesReference(const PICTURE& picture, const std::string& name, int tolerance,
                                            std::size_t allowedOutliers = 0);

} // namespace gametest
