/*
 * Translates Direct3D values to and from configuration text through tables of value and name
 * pairs, searched from the top. Writing takes the first row with the value and falls back to
 * digits; reading tries the names first and then a number. The adapter, device type and vertex
 * processing functions work directly on the globals that device creation uses, while the others
 * hand values back to the caller. Usage flags are handled bit by bit, and a separate function adds
 * up the vertex size that a format code describes.
 */
#include "game/frame/D3dNames.hpp"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <span>

#include "Common/Strings.hpp"
#include "game/frame/Device.hpp"

namespace frame {

namespace {

// One table row. The value is a plain 32-bit number so that the same search helpers serve every
// enumeration as well as the constants that are mere macros.
struct ENUM_NAME {
    std::uint32_t Value;
    const wchar_t* Name;
};

// The value Direct3D gives the last member of its enumerations to force them to 32 bits.
constexpr std::uint32_t FORCE_DWORD = 0x7FFFFFFF;

// A format without a row is still kept through saving and loading, because it is written as its
// number and read back as one.
const ENUM_NAME FORMAT_NAMES[] = {
    {D3DFMT_UNKNOWN, L"UNKNOWN"},
    {D3DFMT_R8G8B8, L"R8G8B8"},
    {D3DFMT_A8R8G8B8, L"A8R8G8B8"},
    {D3DFMT_X8R8G8B8, L"X8R8G8B8"},
    {D3DFMT_R5G6B5, L"R5G6B5"},
    {D3DFMT_X1R5G5B5, L"X1R5G5B5"},
    {D3DFMT_A1R5G5B5, L"A1R5G5B5"},
    {D3DFMT_A4R4G4B4, L"A4R4G4B4"},
    {D3DFMT_R3G3B2, L"R3G3B2"},
    {D3DFMT_A8, L"A8"},
    {D3DFMT_A8R3G3B2, L"A8R3G3B2"},
    {D3DFMT_X4R4G4B4, L"X4R4G4B4"},
    {D3DFMT_A2B10G10R10, L"A2B10G10R10"},
    {D3DFMT_A8B8G8R8, L"A8B8G8R8"},
    {D3DFMT_X8B8G8R8, L"X8B8G8R8"},
    {D3DFMT_G16R16, L"G16R16"},
    {D3DFMT_A2R10G10B10, L"A2R10G10B10"},
    {D3DFMT_A16B16G16R16, L"A16B16G16R16"},
    {D3DFMT_A8P8, L"A8P8"},
    {D3DFMT_P8, L"P8"},
    {D3DFMT_L8, L"L8"},
    {D3DFMT_A8L8, L"A8L8"},
    {D3DFMT_A4L4, L"A4L4"},
    {D3DFMT_V8U8, L"V8U8"},
    {D3DFMT_L6V5U5, L"L6V5U5"},
    {D3DFMT_X8L8V8U8, L"X8L8V8U8"},
    {D3DFMT_Q8W8V8U8, L"Q8W8V8U8"},
    {D3DFMT_V16U16, L"V16U16"},
    {D3DFMT_A2W10V10U10, L"A2W10V10U10"},
    {D3DFMT_D16_LOCKABLE, L"D16_LOCKABLE"},
    {D3DFMT_D32, L"D32"},
    {D3DFMT_D15S1, L"D15S1"},
    {D3DFMT_D24S8, L"D24S8"},
    {D3DFMT_D24X8, L"D24X8"},
    {D3DFMT_D24X4S4, L"D24X4S4"},
    {D3DFMT_D16, L"D16"},
    {D3DFMT_L16, L"L16"},
    {D3DFMT_D32F_LOCKABLE, L"D32F_LOCKABLE"},
    {D3DFMT_D24FS8, L"D24FS8"},
    {D3DFMT_VERTEXDATA, L"VERTEXDATA"},
    {D3DFMT_INDEX16, L"INDEX16"},
    {D3DFMT_INDEX32, L"INDEX32"},
    {D3DFMT_Q16W16V16U16, L"Q16W16V16U16"},
    {D3DFMT_R16F, L"R16F"},
    {D3DFMT_G16R16F, L"G16R16F"},
    {D3DFMT_A16B16G16R16F, L"A16B16G16R16F"},
    {D3DFMT_R32F, L"R32F"},
    {D3DFMT_G32R32F, L"G32R32F"},
    {D3DFMT_A32B32G32R32F, L"A32B32G32R32F"},
    {D3DFMT_CxV8U8, L"CxV8U8"},
    {D3DFMT_MULTI2_ARGB8, L"MULTI2_ARGB8"},
    {D3DFMT_DXT1, L"DXT1"},
    {D3DFMT_DXT2, L"DXT2"},
    {D3DFMT_DXT3, L"DXT3"},
    {D3DFMT_DXT4, L"DXT4"},
    {D3DFMT_DXT5, L"DXT5"},
    {D3DFMT_YUY2, L"YUY2"},
    {D3DFMT_R8G8_B8G8, L"R8G8_B8G8"},
    {D3DFMT_G8R8_G8B8, L"G8R8_G8B8"},
    {D3DFMT_UYVY, L"UYVY"},
};

// From 2 to 16 the value is the sample count itself, so the text "4" and the name "4_SAMPLES" both
// read as 4.
const ENUM_NAME MULTISAMPLE_NAMES[] = {
    {0, L"NONE"},         {1, L"NONMASKABLE"},  {2, L"2_SAMPLES"},   {3, L"3_SAMPLES"},
    {4, L"4_SAMPLES"},    {5, L"5_SAMPLES"},    {6, L"6_SAMPLES"},   {7, L"7_SAMPLES"},
    {8, L"8_SAMPLES"},    {9, L"9_SAMPLES"},    {10, L"10_SAMPLES"}, {11, L"11_SAMPLES"},
    {12, L"12_SAMPLES"},  {13, L"13_SAMPLES"},  {14, L"14_SAMPLES"}, {15, L"15_SAMPLES"},
    {16, L"16_SAMPLES"},  {FORCE_DWORD, L"FORCE_DWORD"},
};

const ENUM_NAME SWAP_EFFECT_NAMES[] = {
    {D3DSWAPEFFECT_DISCARD, L"DISCARD"},
    {D3DSWAPEFFECT_FLIP, L"FLIP"},
    {D3DSWAPEFFECT_COPY, L"COPY"},
    {D3DSWAPEFFECT_FORCE_DWORD, L"FORCE_DWORD"},
};

// These are unsigned macros, not an enumeration; IMMEDIATE is the top bit, 0x80000000, which needs
// the unsigned value of the row.
const ENUM_NAME PRESENT_INTERVAL_NAMES[] = {
    {D3DPRESENT_INTERVAL_DEFAULT, L"DEFAULT"}, {D3DPRESENT_INTERVAL_ONE, L"ONE"},
    {D3DPRESENT_INTERVAL_TWO, L"TWO"},         {D3DPRESENT_INTERVAL_THREE, L"THREE"},
    {D3DPRESENT_INTERVAL_FOUR, L"FOUR"},       {D3DPRESENT_INTERVAL_IMMEDIATE, L"IMMEDIATE"},
};

const ENUM_NAME DEVTYPE_NAMES[] = {
    {D3DDEVTYPE_HAL, L"HAL"}, {D3DDEVTYPE_REF, L"REF"},         {D3DDEVTYPE_SW, L"SW"},
    {D3DDEVTYPE_NULLREF, L"NULLREF"}, {D3DDEVTYPE_FORCE_DWORD, L"FORCE_DWORD"},
};

const ENUM_NAME POOL_NAMES[] = {
    {D3DPOOL_DEFAULT, L"DEFAULT"},
    {D3DPOOL_MANAGED, L"MANAGED"},
    {D3DPOOL_SYSTEMMEM, L"SYSTEMMEM"},
    {D3DPOOL_SCRATCH, L"SCRATCH"},
};

// The three flags appear twice. ValueToText stops at the first match, so the short names must stay
// above the long ones: 0x40 is written as "HARDWARE", while the long names serve only for reading.
const ENUM_NAME VERTEX_PROCESSING_NAMES[] = {
    {0, L"AUTO"},
    {D3DCREATE_SOFTWARE_VERTEXPROCESSING, L"SOFTWARE"},
    {D3DCREATE_HARDWARE_VERTEXPROCESSING, L"HARDWARE"},
    {D3DCREATE_MIXED_VERTEXPROCESSING, L"MIXED"},
    {D3DCREATE_HARDWARE_VERTEXPROCESSING, L"D3DCREATE_HARDWARE_VERTEXPROCESSING"},
    {D3DCREATE_MIXED_VERTEXPROCESSING, L"D3DCREATE_MIXED_VERTEXPROCESSING"},
    {D3DCREATE_SOFTWARE_VERTEXPROCESSING, L"D3DCREATE_SOFTWARE_VERTEXPROCESSING"},
};

// In the order they are written.
const ENUM_NAME USAGE_NAMES[] = {
    {D3DUSAGE_AUTOGENMIPMAP, L"AUTOGENMIPMAP"},
    {D3DUSAGE_DEPTHSTENCIL, L"DEPTHSTENCIL"},
    {D3DUSAGE_DMAP, L"DMAP"},
    {D3DUSAGE_DONOTCLIP, L"DONOTCLIP"},
    {D3DUSAGE_DYNAMIC, L"DYNAMIC"},
    {D3DUSAGE_NPATCHES, L"NPATCHES"},
    {D3DUSAGE_POINTS, L"POINTS"},
    {D3DUSAGE_RENDERTARGET, L"RENDERTARGET"},
    {D3DUSAGE_RTPATCHES, L"RTPATCHES"},
    {D3DUSAGE_SOFTWAREPROCESSING, L"SOFTWAREPROCESSING"},
    {D3DUSAGE_WRITEONLY, L"WRITEONLY"},
};

// When several rows share a value the topmost name is returned, so the row order decides what is
// written.
std::wstring ValueToText(std::span<const ENUM_NAME> names, std::uint32_t value)
{
    for (const ENUM_NAME& name : names)
        if (name.Value == value)
            return name.Name;
    return common::UIntToText(value);
}

// The comparison is exact, including case: "a8" does not match "A8". When nothing matches, out
// keeps its old value.
bool FindName(std::span<const ENUM_NAME> names, const std::wstring& text, std::uint32_t& out)
{
    for (const ENUM_NAME& name : names) {
        if (text == name.Name) {
            out = name.Value;
            return true;
        }
    }
    return false;
}

// A name behind an optional prefix, else the digits of the whole text: any
// unsigned 32-bit number.
bool TextToValue(std::span<const ENUM_NAME> names, const wchar_t* prefix, const std::wstring& text,
                 std::uint32_t& out)
{
    // "D3DFMT_A8" is cut to "A8" before the search; a text without the prefix is searched as it
    // stands.
    const std::wstring rest = common::StartsWith(text, prefix) ? text.substr(std::wcslen(prefix)) : text;
    if (FindName(names, rest, out))
        return true;
    // Parsed into a local so that a refused text leaves out alone. This matters for TextToAdapter,
    // which passes the live g_Adapter as out.
    std::uint32_t number = 0;
    if (common::ParseUnsigned(number, text, 10) != 0)
        return false;
    out = number;
    return true;
}

// The enumerations are 32 bits wide with a fixed underlying type, so every
// number is one of their values.
template <class Enum>
bool TextToEnum(std::span<const ENUM_NAME> names, const wchar_t* prefix, const std::wstring& text, Enum& out)
{
    // An enumeration cannot bind to an integer reference, so the number passes through this local
    // and is cast only after success.
    std::uint32_t value = 0;
    if (!TextToValue(names, prefix, text, value))
        return false;
    out = static_cast<Enum>(value);
    return true;
}

} // namespace

std::wstring D3dFormatToText(D3DFORMAT format)
{
    return ValueToText(FORMAT_NAMES, static_cast<std::uint32_t>(format));
}

std::wstring MultiSampleTypeToText(D3DMULTISAMPLE_TYPE type)
{
    return ValueToText(MULTISAMPLE_NAMES, static_cast<std::uint32_t>(type));
}

std::wstring SwapEffectToText(D3DSWAPEFFECT effect)
{
    return ValueToText(SWAP_EFFECT_NAMES, static_cast<std::uint32_t>(effect));
}

std::wstring PresentIntervalToText(UINT interval)
{
    return ValueToText(PRESENT_INTERVAL_NAMES, interval);
}

std::wstring PoolToText(D3DPOOL pool)
{
    return ValueToText(POOL_NAMES, static_cast<std::uint32_t>(pool));
}

std::wstring DevTypeToText()
{
    return ValueToText(DEVTYPE_NAMES, static_cast<std::uint32_t>(g_DeviceType));
}

std::wstring VertexProcessingToText()
{
    return ValueToText(VERTEX_PROCESSING_NAMES, g_VertexProcessing);
}

std::wstring UsageToText(DWORD usage)
{
    // Zero has no flags to list, and the loop would return an empty text for it; TextToUsage knows
    // "0" as a special case.
    if (usage == 0)
        return L"0";
    std::wstring text;
    // The table decides the order, not the bit values: 0x208 gives "DYNAMIC | WRITEONLY", since
    // DYNAMIC (0x200) stands above WRITEONLY (0x8).
    for (const ENUM_NAME& name : USAGE_NAMES) {
        if ((usage & name.Value) == 0)
            continue;
        // A separator goes before each name except the first one written, so none is left at the
        // end.
        if (!text.empty())
            text += L" | ";
        text += name.Name;
    }
    return text;
}

bool TextToD3dFormat(const std::wstring& text, D3DFORMAT& out)
{
    return TextToEnum(FORMAT_NAMES, L"D3DFMT_", text, out);
}

bool TextToMultiSampleType(const std::wstring& text, D3DMULTISAMPLE_TYPE& out)
{
    return TextToEnum(MULTISAMPLE_NAMES, L"D3DMULTISAMPLE_", text, out);
}

bool TextToSwapEffect(const std::wstring& text, D3DSWAPEFFECT& out)
{
    return TextToEnum(SWAP_EFFECT_NAMES, L"D3DSWAPEFFECT_", text, out);
}

bool TextToPresentInterval(const std::wstring& text, UINT& out)
{
    return TextToValue(PRESENT_INTERVAL_NAMES, L"D3DPRESENT_INTERVAL_", text, out);
}

bool TextToPool(const std::wstring& text, D3DPOOL& out)
{
    return TextToEnum(POOL_NAMES, L"D3DPOOL_", text, out);
}

bool TextToDevType(const std::wstring& text)
{
    // The global is passed as the output itself; TextToEnum assigns it only on success.
    return TextToEnum(DEVTYPE_NAMES, L"D3DDEVTYPE_", text, g_DeviceType);
}

bool TextToAdapter(const std::wstring& text)
{
    // One row is enough: "DEFAULT" and "D3DADAPTER_DEFAULT" give adapter 0, and any other adapter
    // is chosen by its number.
    static const ENUM_NAME ADAPTER_NAMES[] = {{D3DADAPTER_DEFAULT, L"DEFAULT"}};
    return TextToValue(ADAPTER_NAMES, L"D3DADAPTER_", text, g_Adapter);
}

bool TextToVertexProcessing(const std::wstring& text)
{
    // A separate local is needed because g_VertexProcessing is a DWORD, which is a different type
    // from std::uint32_t here and cannot bind to the helpers' reference.
    std::uint32_t value = 0;
    // The digits are tried only when no name matches. No prefix is cut off, as the table holds the
    // long names themselves.
    if (!FindName(VERTEX_PROCESSING_NAMES, text, value) && common::ParseUnsigned(value, text, 10) != 0)
        return false;
    g_VertexProcessing = value;
    return true;
}

// Combines the flags of all pieces, so "D3DUSAGE_DYNAMIC | WRITEONLY" gives 0x200 | 0x8 = 0x208.
// The order of the names and repeated names make no difference.
bool TextToUsage(const std::wstring& text, DWORD& out)
{
    // "0" is the only number accepted; other digits are looked up as flag names and refused.
    if (text == L"0") {
        out = 0;
        return true;
    }
    DWORD usage = 0;
    std::wstring piece;
    std::size_t pos = 0;
    while (common::NextToken(text, L"|", piece, pos)) {
        common::Trim(piece);
        // 9 is the length of "D3DUSAGE_". The piece must be trimmed first, or a blank after '|'
        // would hide the prefix.
        if (common::StartsWith(piece, L"D3DUSAGE_"))
            piece.erase(0, 9);
        std::uint32_t flag = 0;
        // One unknown name refuses the whole text, and out is assigned only after the last piece.
        if (!FindName(USAGE_NAMES, piece, flag))
            return false;
        usage |= flag;
    }
    out = usage;
    return true;
}

// Adds up the parts the code names. A transformed position with a diffuse colour and one default
// texture set takes 16 + 4 + 8 = 28 bytes; position, normal and one such set take 12 + 12 + 8 =
// 32.
UINT GetFvfVertexSize(DWORD fvf)
{
    UINT size = 0;
    // The position kind is a number within a bit field, not a set of independent flags, so the
    // masked value is compared whole. Each blend value of XYZB1 to XYZB5 adds 4 bytes to the 12 of
    // the position; a code without a position adds nothing.
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: size = 12; break;
    case D3DFVF_XYZRHW: size = 16; break;
    case D3DFVF_XYZB1: size = 16; break;
    case D3DFVF_XYZB2: size = 20; break;
    case D3DFVF_XYZB3: size = 24; break;
    case D3DFVF_XYZB4: size = 28; break;
    case D3DFVF_XYZB5: size = 32; break;
    case D3DFVF_XYZW: size = 16; break;
    default: break;
    }
    // A normal is three floats; the point size and the two packed colours below take 4 bytes each.
    if (fvf & D3DFVF_NORMAL)
        size += 12;
    if (fvf & D3DFVF_PSIZE)
        size += 4;
    if (fvf & D3DFVF_DIFFUSE)
        size += 4;
    if (fvf & D3DFVF_SPECULAR)
        size += 4;
    // Direct3D has eight coordinate sets; the size codes of more would lie
    // beyond the code's 32 bits.
    const DWORD sets = std::min<DWORD>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8);
    // Indexed by the two-bit size code, whose order is not ascending: 0 means two floats, 1 three,
    // 2 four and 3 a single one.
    static const UINT SET_SIZES[4] = {8, 12, 16, 4};
    // The size codes start at bit 16, two bits per set, so set 7 uses bits 30 and 31. A set whose
    // code was left at 0 counts as two floats, 8 bytes.
    for (DWORD i = 0; i < sets; ++i)
        size += SET_SIZES[(fvf >> (16 + 2 * i)) & 3];
    return size;
}

} // namespace frame
