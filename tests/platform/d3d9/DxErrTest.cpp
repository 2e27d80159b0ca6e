/*
 * Looks up HRESULT codes through the wide-character dxerr functions and compares the name and
 * description they return. One table pairs known codes with their exact texts, and a short list of
 * unassigned codes checks the fallback texts.
 */
#include <dxerr.h>

#include <gtest/gtest.h>

namespace {

// Narrows to 32 bits before turning signed, so 0x8876086C becomes a negative, failing HRESULT even
// where unsigned long has 64 bits.
HRESULT Code(unsigned long value)
{
    return static_cast<HRESULT>(static_cast<DWORD>(value));
}

} // namespace

TEST(DxErrTest, NamesAndDescriptions)
{
    const struct {
        HRESULT code;
        const wchar_t* name;
        const wchar_t* description;
    } cases[] = {
        {S_OK, L"S_OK", L"The call succeeded"},
        {E_FAIL, L"E_FAIL", L"Unspecified error"},
        {E_OUTOFMEMORY, L"E_OUTOFMEMORY", L"Ran out of memory"},
        {E_INVALIDARG, L"E_INVALIDARG", L"An invalid parameter was passed to the returning function"},
        {Code(0x8876086C), L"D3DERR_INVALIDCALL", L"Invalid call"},
        {Code(0x88760868), L"D3DERR_DEVICELOST", L"Device lost"},
        {Code(0x88760869), L"D3DERR_DEVICENOTRESET", L"Device not reset"},
        {Code(0x8876017C), L"D3DERR_OUTOFVIDEOMEMORY", L"Out of video memory"},
        {Code(0x88760818), L"D3DERR_WRONGTEXTUREFORMAT", L"Wrong texture format"},
        {Code(0x0876086F), L"D3DOK_NOAUTOGEN", L"The call succeeded but no mipmaps will be generated automatically"},
        {Code(0x88760B59), L"D3DXERR_INVALIDDATA", L"The data is invalid"},
        {Code(0x88760B54), L"D3DXERR_CANNOTMODIFYINDEXBUFFER", L"The index buffer cannot be modified"},
    };
    for (const auto& c : cases) {
        // The texts are compared with no code in the message, so the trace tells which entry
        // failed.
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(DXGetErrorStringW(c.code), c.name);
        EXPECT_STREQ(DXGetErrorDescriptionW(c.code), c.description);
    }
}

// 0x88760000 shares its upper half with the Direct3D codes above, so a lookup must match the whole
// value.
TEST(DxErrTest, UnknownCode)
{
    for (const HRESULT code : {Code(0x12345678), Code(0x88760000), Code(0xFFFFFFFF)}) {
        EXPECT_STREQ(DXGetErrorStringW(code), L"Unknown");
        EXPECT_STREQ(DXGetErrorDescriptionW(code), L"n/a");
    }
}
