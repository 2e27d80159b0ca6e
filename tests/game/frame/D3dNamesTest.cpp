// Direct3D values to their names and back, the decimal fallback both ways, the
// usage flags and the vertex sizes of flexible vertex formats.
#include <gtest/gtest.h>

#include "game/frame/D3dNames.hpp"
#include "game/frame/Device.hpp"

namespace {

// Each row is a round trip: the value must give exactly this text, and the text must give the
// value back. The texts carry no D3DFMT_ prefix. The last row is a value without a name here, so
// 84 is written as the digits "84" and those digits are read again.
TEST(D3dNames, FormatsBothWays)
{
    struct CASE {
        D3DFORMAT value;
        const wchar_t* name;
    };
    const CASE cases[] = {
        {D3DFMT_UNKNOWN, L"UNKNOWN"},   {D3DFMT_A8R8G8B8, L"A8R8G8B8"},     {D3DFMT_A16B16G16R16, L"A16B16G16R16"},
        {D3DFMT_P8, L"P8"},             {D3DFMT_A4L4, L"A4L4"},             {D3DFMT_A2W10V10U10, L"A2W10V10U10"},
        {D3DFMT_D24S8, L"D24S8"},       {D3DFMT_L16, L"L16"},               {D3DFMT_D24FS8, L"D24FS8"},
        {D3DFMT_INDEX32, L"INDEX32"},   {D3DFMT_Q16W16V16U16, L"Q16W16V16U16"}, {D3DFMT_CxV8U8, L"CxV8U8"},
        {D3DFMT_MULTI2_ARGB8, L"MULTI2_ARGB8"}, {D3DFMT_DXT5, L"DXT5"},     {D3DFMT_YUY2, L"YUY2"},
        {D3DFMT_UYVY, L"UYVY"},         {static_cast<D3DFORMAT>(84), L"84"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frame::D3dFormatToText(c.value), c.name);
        // The start value is in none of the rows, so a reader that reports success without storing
        // anything fails the comparison below.
        D3DFORMAT back = D3DFMT_FORCE_DWORD;
        ASSERT_TRUE(frame::TextToD3dFormat(c.name, back));
        EXPECT_EQ(back, c.value);
    }
}

// A name may stand with or without its prefix, in exact case, but digits count only when they are
// the whole text. So "21" and "A8R8G8B8" both give 21, while "D3DFMT_21", " 21" and "+21" are
// refused. The number may fill 32 bits: 4294967295 is read, and 4294967296, one more, is refused
// instead of wrapping to 0.
TEST(D3dNames, ReadingTakesThePrefixOrTheWholeTextAsDigits)
{
    struct CASE {
        const wchar_t* text;
        bool recognised;
        DWORD value;
    };
    const CASE cases[] = {
        {L"A8R8G8B8", true, 21},       {L"D3DFMT_A8R8G8B8", true, 21}, {L"a8r8g8b8", false, 0},
        {L"21", true, 21},             {L"D3DFMT_21", false, 0},       {L" 21", false, 0},
        {L"+21", false, 0},            {L"", false, 0},                {L"D3DFMT_", false, 0},
        {L"D3DFMT_D3DFMT_A8", false, 0}, {L"2147483647", true, 0x7FFFFFFF}, {L"2147483648", true, 0x80000000},
        {L"4294967295", true, 0xFFFFFFFF}, {L"4294967296", false, 0},
    };
    for (const CASE& c : cases) {
        // The quotes keep the empty text and the leading space visible in a failure message.
        // Copying character by character is enough because the rows are plain ASCII.
        SCOPED_TRACE(testing::Message() << "\"" << std::string(c.text, c.text + wcslen(c.text)) << "\"");
        D3DFORMAT value = D3DFMT_UNKNOWN;
        EXPECT_EQ(frame::TextToD3dFormat(c.text, value), c.recognised);
        // The value is compared only after a success; the 0 in the refused rows is a filler, and
        // what a refused text leaves behind is not tested here.
        if (c.recognised) {
            EXPECT_EQ(static_cast<DWORD>(value), c.value);
        }
    }
}

TEST(D3dNames, OtherEnumerationsBothWays)
{
    EXPECT_EQ(frame::MultiSampleTypeToText(D3DMULTISAMPLE_NONE), L"NONE");
    EXPECT_EQ(frame::MultiSampleTypeToText(D3DMULTISAMPLE_NONMASKABLE), L"NONMASKABLE");
    // Without the prefix this name begins with a digit, so a text that starts with a digit is not
    // necessarily a number.
    EXPECT_EQ(frame::MultiSampleTypeToText(D3DMULTISAMPLE_7_SAMPLES), L"7_SAMPLES");
    EXPECT_EQ(frame::MultiSampleTypeToText(D3DMULTISAMPLE_FORCE_DWORD), L"FORCE_DWORD");
    // The named sample counts end at 16, which makes 17 the first one written as digits.
    EXPECT_EQ(frame::MultiSampleTypeToText(static_cast<D3DMULTISAMPLE_TYPE>(17)), L"17");
    D3DMULTISAMPLE_TYPE ms = D3DMULTISAMPLE_NONE;
    EXPECT_TRUE(frame::TextToMultiSampleType(L"D3DMULTISAMPLE_16_SAMPLES", ms));
    EXPECT_EQ(ms, D3DMULTISAMPLE_16_SAMPLES);

    EXPECT_EQ(frame::SwapEffectToText(D3DSWAPEFFECT_COPY), L"COPY");
    // The swap effects start at 1, so 0 has no name and falls back to its digit.
    EXPECT_EQ(frame::SwapEffectToText(static_cast<D3DSWAPEFFECT>(0)), L"0");
    D3DSWAPEFFECT swap = D3DSWAPEFFECT_DISCARD;
    EXPECT_TRUE(frame::TextToSwapEffect(L"D3DSWAPEFFECT_FLIP", swap));
    EXPECT_EQ(swap, D3DSWAPEFFECT_FLIP);
    EXPECT_FALSE(frame::TextToSwapEffect(L"Flip", swap));

    struct INTERVAL {
        UINT value;
        const wchar_t* name;
    };
    // The intervals are single bits, not a count: THREE is 4 and FOUR is 8. The value 3 therefore
    // has no name and goes both ways as "3".
    for (const INTERVAL& c : {INTERVAL{0, L"DEFAULT"}, INTERVAL{1, L"ONE"}, INTERVAL{2, L"TWO"}, INTERVAL{4, L"THREE"},
                              INTERVAL{8, L"FOUR"}, INTERVAL{0x80000000u, L"IMMEDIATE"}, INTERVAL{3, L"3"}}) {
        EXPECT_EQ(frame::PresentIntervalToText(c.value), c.name);
        // Starting from 0 would hide a missing store in the DEFAULT row, whose value is 0; 99 is
        // in no row.
        UINT back = 99;
        EXPECT_TRUE(frame::TextToPresentInterval(c.name, back));
        EXPECT_EQ(back, c.value);
    }
    UINT interval = 0;
    EXPECT_TRUE(frame::TextToPresentInterval(L"D3DPRESENT_INTERVAL_IMMEDIATE", interval));
    EXPECT_EQ(interval, 0x80000000u);
    EXPECT_TRUE(frame::TextToPresentInterval(L"4294967295", interval)) << "an unsigned field takes any number";

    for (const D3DPOOL pool : {D3DPOOL_DEFAULT, D3DPOOL_MANAGED, D3DPOOL_SYSTEMMEM, D3DPOOL_SCRATCH}) {
        D3DPOOL back = D3DPOOL_FORCE_DWORD;
        // The prefix is put in front of the writer's own short name, so one pass checks the writer
        // and the prefixed reading against each other.
        EXPECT_TRUE(frame::TextToPool(L"D3DPOOL_" + frame::PoolToText(pool), back));
        EXPECT_EQ(back, pool);
    }
    EXPECT_EQ(frame::PoolToText(D3DPOOL_SCRATCH), L"SCRATCH");

    // Any unsigned number, also past the named range, is read and written back.
    for (const wchar_t* number : {L"2147483648", L"4294967295"}) {
        SCOPED_TRACE(testing::Message() << std::wstring(number).size());
        D3DPOOL pool = D3DPOOL_DEFAULT;
        EXPECT_TRUE(frame::TextToPool(number, pool));
        EXPECT_EQ(frame::PoolToText(pool), number);
        D3DSWAPEFFECT effect = D3DSWAPEFFECT_DISCARD;
        EXPECT_TRUE(frame::TextToSwapEffect(number, effect));
        EXPECT_EQ(frame::SwapEffectToText(effect), number);
        D3DMULTISAMPLE_TYPE type = D3DMULTISAMPLE_NONE;
        EXPECT_TRUE(frame::TextToMultiSampleType(number, type));
        EXPECT_EQ(frame::MultiSampleTypeToText(type), number);
        D3DFORMAT format = D3DFMT_UNKNOWN;
        EXPECT_TRUE(frame::TextToD3dFormat(number, format));
        EXPECT_EQ(frame::D3dFormatToText(format), number);
    }
}

// These readers store straight into the framework's globals and the writers take no argument but
// read the same globals. Each part therefore puts its global back at the end, or later tests in
// the process would start with the leftover value.
TEST(D3dNames, CreationSettingsAreReadIntoTheFrameworkAndWrittenFromIt)
{
    EXPECT_TRUE(frame::TextToDevType(L"REF"));
    EXPECT_EQ(frame::g_DeviceType, D3DDEVTYPE_REF);
    EXPECT_EQ(frame::DevTypeToText(), L"REF");
    EXPECT_TRUE(frame::TextToDevType(L"D3DDEVTYPE_NULLREF"));
    EXPECT_EQ(frame::g_DeviceType, D3DDEVTYPE_NULLREF);
    EXPECT_FALSE(frame::TextToDevType(L"hal"));
    EXPECT_EQ(frame::g_DeviceType, D3DDEVTYPE_NULLREF) << "untouched when not recognised";
    EXPECT_TRUE(frame::TextToDevType(L"9"));
    EXPECT_EQ(frame::DevTypeToText(), L"9");
    EXPECT_TRUE(frame::TextToDevType(L"4294967295"));
    EXPECT_EQ(frame::DevTypeToText(), L"4294967295");
    frame::g_DeviceType = D3DDEVTYPE_HAL;

    struct ADAPTER {
        const wchar_t* text;
        bool recognised;
        UINT value;
    };
    for (const ADAPTER& c : {ADAPTER{L"DEFAULT", true, 0}, ADAPTER{L"D3DADAPTER_DEFAULT", true, 0},
                             ADAPTER{L"1", true, 1}, ADAPTER{L"D3DADAPTER_1", false, 0}, ADAPTER{L"default", false, 0}}) {
        // 77 is in no row, so it shows both a store that did not happen and a refused text that
        // changed the adapter after all.
        frame::g_Adapter = 77;
        EXPECT_EQ(frame::TextToAdapter(c.text), c.recognised);
        EXPECT_EQ(frame::g_Adapter, c.recognised ? c.value : 77u);
    }
    frame::g_Adapter = 0;

    struct PROCESSING {
        const wchar_t* text;
        DWORD value;
        const wchar_t* written;
    };
    // Several spellings lead to one value, but only the short name is written:
    // "D3DCREATE_HARDWARE_VERTEXPROCESSING" is read as 0x40 and comes back as "HARDWARE". 5 equals
    // none of the named values and stays a digit.
    for (const PROCESSING& c : {PROCESSING{L"AUTO", 0, L"AUTO"},
                                PROCESSING{L"SOFTWARE", D3DCREATE_SOFTWARE_VERTEXPROCESSING, L"SOFTWARE"},
                                PROCESSING{L"HARDWARE", D3DCREATE_HARDWARE_VERTEXPROCESSING, L"HARDWARE"},
                                PROCESSING{L"MIXED", D3DCREATE_MIXED_VERTEXPROCESSING, L"MIXED"},
                                PROCESSING{L"D3DCREATE_HARDWARE_VERTEXPROCESSING", 0x40, L"HARDWARE"},
                                PROCESSING{L"D3DCREATE_MIXED_VERTEXPROCESSING", 0x80, L"MIXED"},
                                PROCESSING{L"D3DCREATE_SOFTWARE_VERTEXPROCESSING", 0x20, L"SOFTWARE"},
                                PROCESSING{L"5", 5, L"5"}}) {
        // A refused text ends the test here, since the checks below would otherwise look at the
        // value of the previous row.
        ASSERT_TRUE(frame::TextToVertexProcessing(c.text)) << c.value;
        EXPECT_EQ(frame::g_VertexProcessing, c.value);
        EXPECT_EQ(frame::VertexProcessingToText(), c.written);
    }
    EXPECT_FALSE(frame::TextToVertexProcessing(L"Auto"));
    // AUTO is not a Direct3D flag name, and it is not accepted with the prefix either.
    EXPECT_FALSE(frame::TextToVertexProcessing(L"D3DCREATE_AUTO"));
    frame::g_VertexProcessing = 0;
}

TEST(D3dNames, UsageFlags)
{
    EXPECT_EQ(frame::UsageToText(0), L"0");
    // 0x208 is 0x200 for DYNAMIC plus 0x8 for WRITEONLY; the expected order of the names does not
    // follow rising bit values.
    EXPECT_EQ(frame::UsageToText(0x208), L"DYNAMIC | WRITEONLY");
    EXPECT_EQ(frame::UsageToText(D3DUSAGE_RENDERTARGET | D3DUSAGE_AUTOGENMIPMAP | 0x80000000u),
              L"AUTOGENMIPMAP | RENDERTARGET") << "unnamed bits are left out";

    struct CASE {
        const wchar_t* text;
        bool recognised;
        DWORD flags;
    };
    // Blanks and tabs around a name are ignored and one separator may trail, but an empty piece at
    // the start or in the middle refuses the whole text. Digits are not taken, apart from "0": "8"
    // fails although it is the value of WRITEONLY. The last row adds up to 0x1F3 for the seven low
    // flags and 0x4000 for DMAP.
    const CASE cases[] = {
        {L"0", true, 0},
        {L"WRITEONLY|D3DUSAGE_DYNAMIC", true, 0x208},
        {L"  WRITEONLY |\tD3DUSAGE_DYNAMIC  ", true, 0x208},
        {L"WRITEONLY|DYNAMIC|", true, 0x208},
        {L"|WRITEONLY", false, 0},
        {L"WRITEONLY||DYNAMIC", false, 0},
        {L"WRITEONLY| |DYNAMIC", false, 0},
        {L"writeonly", false, 0},
        {L"8", false, 0},
        {L"RENDERTARGET | DEPTHSTENCIL | DMAP | DONOTCLIP | NPATCHES | POINTS | RTPATCHES | SOFTWAREPROCESSING", true,
         0x41F3},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + wcslen(c.text)));
        // The start value has bits set on purpose: the reader must replace the flags, not add to
        // them, which the "0" row shows most plainly.
        DWORD flags = 0xDEAD;
        EXPECT_EQ(frame::TextToUsage(c.text, flags), c.recognised);
        if (c.recognised) {
            EXPECT_EQ(flags, c.flags);
        }
    }
}

TEST(D3dNames, VertexSizesOfFlexibleFormats)
{
    struct CASE {
        DWORD fvf;
        UINT size;
    };
    // The sizes are sums of the parts: a position takes 12 bytes, or 16 with a fourth component,
    // each blend weight 4, a normal 12, a colour or point size 4. A texture set takes 8 unless a
    // size code says otherwise. With two weights, a normal and three sets that is 20 + 12 + 24 =
    // 56; making two of the sets three-dimensional adds 4 each, giving 64. LASTBETA_UBYTE4 changes
    // how the last weight is read, not its size.
    const CASE cases[] = {
        {0, 0},
        {D3DFVF_XYZ, 12},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, 20},
        {D3DFVF_XYZW | D3DFVF_PSIZE | D3DFVF_SPECULAR, 24},
        {D3DFVF_XYZB5, 32},
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32},
        {D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1, 40},
        {D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX3, 56},
        {D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX3 | D3DFVF_TEXCOORDSIZE3(1) |
             D3DFVF_TEXCOORDSIZE3(2),
         64},
        {D3DFVF_XYZ | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE1(0) | D3DFVF_TEXCOORDSIZE4(1), 12 + 4 + 16},
        {D3DFVF_XYZ | D3DFVF_TEX8, 12 + 8 * 8},
        // More than eight sets have no size codes; Direct3D stops at eight.
        {D3DFVF_XYZ | D3DFVF_TEXCOUNT_MASK, 12 + 8 * 8},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(frame::GetFvfVertexSize(c.fvf), c.size) << std::hex << c.fvf;
}

} // namespace
