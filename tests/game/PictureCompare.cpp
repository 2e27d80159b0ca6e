/*
 * Compares what a device has drawn with reference pictures kept as PNG files. A picture goes from
 * ReadBackBuffer to MatchesReference, which saves a copy and then either writes it as the new
 * reference or loads the existing one and counts the pixels that differ. In memory a pixel is one
 * 32-bit ARGB value and rows follow each other without padding; SavePng and LoadPng convert to and
 * from the RGBA bytes of the image library.
 */
#include "tests/game/PictureCompare.hpp"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace gametest {

namespace {

std::string Hex(std::uint32_t color)
{
    std::ostringstream text;
    text << "0x" << std::hex << color;
    return text.str();
}

} // namespace

PICTURE ReadBackBuffer(IDirect3DDevice9* device)
{
    // Stays empty when any step below fails, which MatchesReference reports as a picture that was
    // not read back.
    PICTURE picture;
    IDirect3DSurface9* back = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
        return picture;
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData copies only into a system memory surface of the same size and format, so
    // the copy takes both from the back buffer.
    if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                      nullptr))) {
        D3DLOCKED_RECT locked{};
        if (SUCCEEDED(device->GetRenderTargetData(back, copy)) &&
            SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            picture.Width = desc.Width;
            picture.Height = desc.Height;
            picture.Pixels.resize(std::size_t{desc.Width} * desc.Height);
            // The top byte of X8R8G8B8 has no defined value. It is set to 255, or it would be
            // compared and saved as alpha.
            const bool opaque = desc.Format == D3DFMT_X8R8G8B8;
            for (UINT y = 0; y < desc.Height; ++y) {
                // Pitch can be larger than the 4 bytes a pixel of one row, so the rows are copied
                // one by one to drop the padding.
                const auto* row = static_cast<const unsigned char*>(locked.pBits) + std::size_t{y} * locked.Pitch;
                std::memcpy(&picture.Pixels[std::size_t{y} * desc.Width], row, std::size_t{desc.Width} * 4);
                if (opaque)
                    for (UINT x = 0; x < desc.Width; ++x)
                        picture.Pixels[std::size_t{y} * desc.Width + x] |= 0xFF000000u;
            }
            copy->UnlockRect();
        }
        copy->Release();
    }
    back->Release();
    return picture;
}

bool SavePng(const PICTURE& picture, const std::string& path)
{
    std::vector<unsigned char> rgba;
    rgba.reserve(picture.Pixels.size() * 4);
    // Shifts make the byte order independent of the machine's: 0x80FF4020 becomes FF 40 20 80.
    for (const std::uint32_t p : picture.Pixels)
        rgba.insert(rgba.end(), {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                 static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 24)});
    const int w = static_cast<int>(picture.Width);
    return stbi_write_png(path.c_str(), w, static_cast<int>(picture.Height), 4, rgba.data(), w * 4) != 0;
}

bool LoadPng(const std::string& path, PICTURE& picture)
{
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so the loop below can step
    // 4 bytes a pixel; channels receives the file's own count.
    unsigned char* rgba = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (rgba == nullptr)
        return false;
    picture.Width = static_cast<std::uint32_t>(w);
    picture.Height = static_cast<std::uint32_t>(h);
    picture.Pixels.resize(std::size_t{picture.Width} * picture.Height);
    for (std::size_t i = 0; i < picture.Pixels.size(); ++i) {
        const unsigned char* p = rgba + i * 4;
        // The reverse of SavePng: the bytes FF 40 20 80 become 0x80FF4020 again.
        picture.Pixels[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    stbi_image_free(rgba);
    return true;
}

::testing::AssertionResult MatchesReference(const PICTURE& picture, const std::string& name, int tolerance,
                                            std::size_t allowedOutliers)
{
    if (picture.Pixels.empty())
        return ::testing::AssertionFailure() << "no picture was read back";
    const std::string reference = std::string(TIDEWICK_REFERENCE_DIR) + "/" + name + ".png";
    const char* tmp = std::getenv("TIDEWICK_TEST_TMP");
    std::filesystem::path saved = std::filesystem::path(tmp != nullptr ? tmp : ".") / (name + ".png");
    // The name may hold folders, so the parent is made first.
    std::filesystem::create_directories(saved.parent_path());
    // Saved before any comparison, so the failure messages below can point to it.
    SavePng(picture, saved.string());

    const char* update = std::getenv("TIDEWICK_UPDATE_REFERENCES");
    // Only the exact value "1" rewrites the reference; the test then succeeds without comparing.
    if (update != nullptr && std::string(update) == "1") {
        if (!SavePng(picture, reference))
            return ::testing::AssertionFailure() << "cannot write " << reference;
        return ::testing::AssertionSuccess() << "wrote " << reference;
    }

    PICTURE expected;
    if (!LoadPng(reference, expected))
        return ::testing::AssertionFailure() << "no reference " << reference << " (TIDEWICK_UPDATE_REFERENCES=1 "
                                             << "writes it); the picture is in " << saved;
    // The loop below indexes both pictures with one index, so their sizes must agree first.
    if (expected.Width != picture.Width || expected.Height != picture.Height)
        return ::testing::AssertionFailure() << "size " << picture.Width << "x" << picture.Height << " instead of "
                                             << expected.Width << "x" << expected.Height;
    std::size_t outliers = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < picture.Pixels.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = static_cast<int>((picture.Pixels[i] >> shift) & 0xFF);
            const int e = static_cast<int>((expected.Pixels[i] >> shift) & 0xFF);
            // Each channel, alpha included, may be off by the tolerance: with 2, a value of 102
            // matches 100 and 103 does not. The break counts a pixel once, however many of its
            // channels differ.
            if (std::abs(a - e) > tolerance) {
                // Tests the count before raising it, so first keeps the earliest differing pixel.
                if (outliers++ == 0)
                    first = i;
                break;
            }
        }
    }
    if (outliers <= allowedOutliers)
        return ::testing::AssertionSuccess();
    // The index is turned back into a position: at width 64, index 200 is (8, 3).
    return ::testing::AssertionFailure() << outliers << " pixels differ from " << reference << " by more than "
                                         << tolerance << ", the first at (" << first % picture.Width << ", "
                                         << first / picture.Width << "): " << Hex(picture.Pixels[first])
                                         << " instead of " << Hex(expected.Pixels[first]) << "; the picture is in "
                                         << saved;
}

} // namespace gametest
