// The resource definition file: every type with every optional part made into
// its resource, the LOAD and LOCK policies loading from the game data, what
// stays registered after a failure, and each fault reported at its token.
#include <cstdint>
#include <string>
#include <vector>

#include "Common/Formatter.hpp"
#include "Common/TokenizerError.hpp"
#include "game/res/D3dCubeTexture.hpp"
#include "game/res/D3dCursor.hpp"
#include "game/res/D3dEffect.hpp"
#include "game/res/D3dFont.hpp"
#include "game/res/D3dResourceFactories.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/D3dTextureSurface.hpp"
#include "game/res/QMesh.hpp"
#include "game/sound/Sound.hpp"
#include "game/sound/SoundGroups.hpp"
#include "tests/game/res/ResDeviceFixture.hpp"

namespace {

using restest::ErrorLines;

// Errors gain lines from the inside out, so this text, added by the reading itself, comes last in
// the expected lists below.
const std::wstring READ_FAILED = L"Cannot read resources from file in memory";

// Every type the application registers before it reads the file. The sounds
// are never loaded here, so no audio device is opened.
void RegisterTypes()
{
    // The manager must already exist here, since types are registered with the manager in
    // g_ResManager and have to be registered again after it is replaced.
    res::RegisterD3dResourceTypes();
    res::QMesh::RegisterResourceType();
    res::g_ResManager->RegisterResourceType(L"Sound", &sound::CreateSoundResource);
}

// Looks a resource up by name as type T in whichever manager is current, so a pointer it returned
// must not be used after Renew.
template <class T> T* Get(const std::wstring& name)
{
    return res::g_ResManager->MustGetResourceEx<T>(name);
}

// Needs no device: definitions are only parsed and registered here, so the checks read back stored
// settings and expect the contents to be absent.
class ResourceDefinitionsTest : public restest::ManagerFixture {
protected:
    void SetUp() override
    {
        // The base makes the manager that RegisterTypes uses, so it has to run first.
        ManagerFixture::SetUp();
        // Sound groups are a global list outside the manager; emptying it keeps groups left by
        // other tests out of this one.
        sound::g_SoundGroups.clear();
        RegisterTypes();
    }

    void TearDown() override
    {
        // The manager is deleted while the group list is still untouched; the list is emptied only
        // afterwards.
        ManagerFixture::TearDown();
        sound::g_SoundGroups.clear();
    }

    // A manager with nothing in it but the types.
    void Renew()
    {
        // Used by loops that need an empty manager for each case, as names registered by one case
        // would otherwise clash with the next. The clock and the memory figures are left as they
        // are.
        delete res::g_ResManager;
        res::g_ResManager = new res::ResManager();
        // The reader is set on the manager object, so a new manager has to be given it again.
        res::g_ResManager->SetMemoryStatsReader(&ReadStats);
        RegisterTypes();
    }
};

// One text defines all the resources, then each group of checks reads its settings back through
// the getters. Optional parts appear both present and absent, which pins down the defaults as well
// as the parsing.
TEST_F(ResourceDefinitionsTest, EveryTypeWithEveryOptionalPart)
{
    // The literal is raw, so the tokenizer itself sees two backslashes in "Textures\\wall.tga" and
    // turns them into one. The second argument becomes the context that the resources report.
    res::g_ResManager->ReadResources(LR"(
// Every type of the game; the comments and line ends are white space.
texture "Plain" "wall.tga";
texture "Full" "Textures\\wall.tga" Format = A8R8G8B8 KeyColor = 0x0000FF DisableMipMapping;
texture "Named" "wall.tga" Format = "D3DFMT_DXT5" KeyColor = "Red";
texture "Black" "wall.tga" KeyColor = 0;
texture "HalfKey" "wall.tga" KeyColor = "80102030";
texture "Number" "wall.tga" Format = "84";
texture "" "nameless.tga";
texture "" "nameless.tga";
CubeTexture "Sky" "sky.dds";
d3dxfont "Hud" "DejaVu Sans" 12;
d3dxfont "Title" "DejaVu Serif" -20 bold italic bold;
d3dxfont "Bold" "DejaVu Sans" 0x10 bold bold;
d3dxfont "Standard" "DejaVu Sans" 0;
d3dxfont "Least" "DejaVu Sans" -2147483648;
d3dxfont "Most" "DejaVu Sans" +2147483647 italic;
d3dxeffect "Bare" "water.fx";
d3dxeffect "Empty" "water.fx" params { };
d3dxeffect "Trailing" "water.fx" params { "Time", "WorldViewProj", };
d3dxeffect "One" "water.fx" params {"Time"};
TextureSurface "Shadow" texture 256 128 DEFAULT RENDERTARGET A8R8G8B8;
TextureSurface "Copy" surface 64 32 "D3DPOOL_SYSTEMMEM" "DYNAMIC | D3DUSAGE_WRITEONLY|" X8R8G8B8;
TextureSurface "Scratch" surface 8 4 "3" "0" "D3DFMT_R5G6B5";
D3DCursor "Arrow" "arrow.tga" 32 32 3 4 A8R8G8B8;
D3DCursor "Keyed" "arrow.tga" 16 24 015 0x2 "A8R8G8B8" KeyColor = "ff00ff";
QMesh "Fish" "fish.qmesh";
QMesh "Whale" "whale.qmesh" CacheSize = 0x1000;
Sound "Bell" "bell.wav";
Sound "Song" "Music\\song.ogg" SoundGroup = 3;
)",
                                     L"Level 1");

    // A keyColor of 0 stands for no key at all, and D3DFMT_UNKNOWN for a definition without a
    // Format.
    struct TEXTURE_CASE {
        const wchar_t* name;
        const wchar_t* file;
        D3DFORMAT format;
        D3DCOLOR keyColor;
        bool disableMipMapping;
    };
    // A given key colour always comes out opaque here: 0x0000FF becomes 0xFF0000FF, and the alpha
    // 80 in "80102030" is replaced to give 0xFF102030. That keeps a black key, 0xFF000000,
    // distinct from 0. Formats are accepted with or without the D3DFMT_ prefix, or as a number
    // inside a string.
    const TEXTURE_CASE textures[] = {
        {L"Plain", L"wall.tga", D3DFMT_UNKNOWN, 0, false},
        {L"Full", L"Textures\\wall.tga", D3DFMT_A8R8G8B8, 0xFF0000FF, true},
        {L"Named", L"wall.tga", D3DFMT_DXT5, 0xFFFF0000, false},
        {L"Black", L"wall.tga", D3DFMT_UNKNOWN, 0xFF000000, false},
        {L"HalfKey", L"wall.tga", D3DFMT_UNKNOWN, 0xFF102030, false},
        {L"Number", L"wall.tga", static_cast<D3DFORMAT>(84), 0, false},
    };
    for (const TEXTURE_CASE& c : textures) {
        SCOPED_TRACE(c.name);
        const res::D3dTexture* texture = Get<res::D3dTexture>(c.name);
        EXPECT_EQ(texture->GetName(), c.name);
        EXPECT_EQ(texture->GetContext(), L"Level 1");
        // No LOAD or LOCK was written, so reading the definition must leave the texture unloaded
        // and without a Direct3D object.
        EXPECT_EQ(texture->GetState(), res::Unloaded);
        EXPECT_EQ(texture->GetTexture(), nullptr);
        EXPECT_EQ(texture->GetFileName(), c.file);
        EXPECT_EQ(texture->GetFormat(), c.format);
        EXPECT_EQ(texture->GetKeyColor(), c.keyColor);
        EXPECT_EQ(texture->IsMipMappingDisabled(), c.disableMipMapping);
    }
    // The two nameless.tga textures share one name without a duplicate error, and this lookup
    // finds neither of them.
    EXPECT_EQ(res::g_ResManager->FindResource(L""), nullptr);

    EXPECT_EQ(Get<res::D3dCubeTexture>(L"Sky")->GetFileName(), L"sky.dds");
    EXPECT_FALSE(Get<res::D3dCubeTexture>(L"Sky")->IsMipMappingDisabled());

    // The size is signed and kept as written, so the cases include a negative height, zero and
    // both ends of the 32-bit range.
    struct FONT_CASE {
        const wchar_t* name;
        const wchar_t* face;
        std::int32_t size;
        bool bold, italic;
    };
    // The flags may come in any order and may be repeated: "bold italic bold" simply sets both.
    // The hexadecimal size 0x10 is 16, and a leading plus sign is accepted.
    const FONT_CASE fonts[] = {
        {L"Hud", L"DejaVu Sans", 12, false, false},
        {L"Title", L"DejaVu Serif", -20, true, true},
        {L"Bold", L"DejaVu Sans", 16, true, false},
        {L"Standard", L"DejaVu Sans", 0, false, false},
        {L"Least", L"DejaVu Sans", INT32_MIN, false, false},
        {L"Most", L"DejaVu Sans", INT32_MAX, false, true},
    };
    for (const FONT_CASE& c : fonts) {
        SCOPED_TRACE(c.name);
        const res::D3dFont* font = Get<res::D3dFont>(c.name);
        EXPECT_EQ(font->GetFaceName(), c.face);
        EXPECT_EQ(font->GetSize(), c.size);
        EXPECT_EQ(font->IsBold(), c.bold);
        EXPECT_EQ(font->IsItalic(), c.italic);
        EXPECT_EQ(font->GetFont(), nullptr);
    }

    using Names = std::vector<std::wstring>;
    // Leaving out the params clause and writing empty braces give the same empty list.
    EXPECT_EQ(Get<res::D3dEffect>(L"Bare")->GetParamNames(), Names{});
    EXPECT_EQ(Get<res::D3dEffect>(L"Empty")->GetParamNames(), Names{});
    // The comma after the last name adds no empty entry. The extra parentheses keep the comma
    // between the two names from splitting the macro's arguments; a list of one name needs none.
    EXPECT_EQ(Get<res::D3dEffect>(L"Trailing")->GetParamNames(), (Names{L"Time", L"WorldViewProj"}));
    EXPECT_EQ(Get<res::D3dEffect>(L"One")->GetParamNames(), Names{L"Time"});
    EXPECT_EQ(Get<res::D3dEffect>(L"One")->GetFileName(), L"water.fx");

    // Keeps pool, usage and format as Direct3D values, so the checks cover the translation from
    // text and not just the parsing.
    struct SURFACE_CASE {
        const wchar_t* name;
        bool isTexture;
        UINT width, height;
        D3DPOOL pool;
        DWORD usage;
        D3DFORMAT format;
    };
    // Pool and usage names work with and without their D3DPOOL_ and D3DUSAGE_ prefixes. Usage
    // flags are joined by a bar, with spaces around it and a trailing bar allowed. In "Scratch"
    // the pool "3" is the numeric value of D3DPOOL_SCRATCH, and the usage "0" means no flags.
    const SURFACE_CASE surfaces[] = {
        {L"Shadow", true, 256, 128, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8},
        {L"Copy", false, 64, 32, D3DPOOL_SYSTEMMEM, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFMT_X8R8G8B8},
        {L"Scratch", false, 8, 4, D3DPOOL_SCRATCH, 0, D3DFMT_R5G6B5},
    };
    for (const SURFACE_CASE& c : surfaces) {
        SCOPED_TRACE(c.name);
        const res::D3dTextureSurface* surface = Get<res::D3dTextureSurface>(c.name);
        EXPECT_EQ(surface->IsTexture(), c.isTexture);
        EXPECT_EQ(surface->GetWidth(), c.width);
        EXPECT_EQ(surface->GetHeight(), c.height);
        EXPECT_EQ(surface->GetPool(), c.pool);
        EXPECT_EQ(surface->GetUsage(), c.usage);
        EXPECT_EQ(surface->GetFormat(), c.format);
        EXPECT_EQ(surface->GetState(), res::Unloaded);
    }

    // The four numbers after the file name are width, height, hot spot X and hot spot Y, in that
    // order; "Arrow" uses 3 and 4 for the hot spot so that a swap would show.
    const res::D3dCursor* arrow = Get<res::D3dCursor>(L"Arrow");
    EXPECT_EQ(arrow->GetFileName(), L"arrow.tga");
    EXPECT_EQ(arrow->GetWidth(), 32u);
    EXPECT_EQ(arrow->GetHeight(), 32u);
    EXPECT_EQ(arrow->GetHotSpotX(), 3u);
    EXPECT_EQ(arrow->GetHotSpotY(), 4u);
    EXPECT_EQ(arrow->GetFormat(), D3DFMT_A8R8G8B8);
    // As with textures, 0 means that no key colour was given.
    EXPECT_EQ(arrow->GetKeyColor(), 0u);
    const res::D3dCursor* keyed = Get<res::D3dCursor>(L"Keyed");
    EXPECT_EQ(keyed->GetWidth(), 16u);
    EXPECT_EQ(keyed->GetHeight(), 24u);
    // The leading zero makes 015 equal to 1 * 8 + 5 = 13, while the 0x2 beside it is read as
    // hexadecimal.
    EXPECT_EQ(keyed->GetHotSpotX(), 13u) << "015 is octal";
    EXPECT_EQ(keyed->GetHotSpotY(), 2u);
    // Hexadecimal digits in a colour string may be lower case, and six digits are given the alpha
    // FF.
    EXPECT_EQ(keyed->GetKeyColor(), 0xFFFF00FFu);

    EXPECT_EQ(Get<res::QMesh>(L"Fish")->GetFileName(), L"fish.qmesh");
    // A mesh without CacheSize gets 256; "Whale" overrides it with 0x1000, which is 4096.
    EXPECT_EQ(Get<res::QMesh>(L"Fish")->GetCacheSize(), 256u);
    EXPECT_EQ(Get<res::QMesh>(L"Whale")->GetCacheSize(), 0x1000u);
    EXPECT_EQ(Get<res::QMesh>(L"Whale")->GetState(), res::Unloaded);

    const sound::Sound* bell = Get<sound::Sound>(L"Bell");
    EXPECT_EQ(bell->GetFileName(), L"bell.wav");
    // Group 0 is the default when SoundGroup is left out. The groups can be checked without
    // loading, because they are stored with the definition.
    EXPECT_EQ(bell->GetGroup(), 0u);
    const sound::Sound* song = Get<sound::Sound>(L"Song");
    EXPECT_EQ(song->GetFileName(), L"Music\\song.ogg");
    EXPECT_EQ(song->GetGroup(), 3u);
    EXPECT_EQ(song->GetContext(), L"Level 1");
    EXPECT_EQ(song->GetState(), res::Unloaded);
}

TEST_F(ResourceDefinitionsTest, TextWithoutDefinitionsMakesNothing)
{
    // The texts are empty, blank, and made of both comment styles, with the block comment running
    // over a line end. None of them may count as an unfinished definition.
    for (const wchar_t* text : {L"", L" \t\r\n", L"// nothing\n/* at\n all */\n"}) {
        Renew();
        EXPECT_NO_THROW(res::g_ResManager->ReadResources(text, L""));
        EXPECT_EQ(res::g_ResManager->FindResource(L"a"), nullptr);
    }
}

// Reading is not undone on failure: definitions are registered one after another, and those
// completed before the error remain in the manager.
TEST_F(ResourceDefinitionsTest, DefinitionsBeforeAFailureStayRegistered)
{
    const std::vector<std::wstring> lines = ErrorLines([] {
        res::g_ResManager->ReadResources(L"texture \"a\" \"f\"; texture \"b\" \"f\" Bogus; texture \"c\" \"f\";", L"");
    });
    ASSERT_EQ(lines.size(), 2u);
    // The first definition and the space after it take 17 characters, so the second starts at 18
    // and its Bogus at 18 + 16 = 34. An unknown option is reported as a missing semicolon.
    EXPECT_EQ(lines[0], L"Tokenizer(row=1, col=34, char=34) Expected symbol: ;");
    EXPECT_EQ(lines[1], READ_FAILED);
    EXPECT_NE(res::g_ResManager->FindResource(L"a"), nullptr);
    // The fault lies before the closing semicolon of "b", so "b" was never registered, and "c" was
    // never reached.
    EXPECT_EQ(res::g_ResManager->FindResource(L"b"), nullptr);
    EXPECT_EQ(res::g_ResManager->FindResource(L"c"), nullptr);
    // Reading again into the same manager meets the "a" that survived. This shows that a failed
    // file cannot simply be read again without first clearing what it left.
    EXPECT_EQ(ErrorLines([] { res::g_ResManager->ReadResources(L"texture \"a\" \"g\";", L""); }),
              (std::vector<std::wstring>{
                  L"Cannot add resource \"a\" - probably resource with that name already exists.", READ_FAILED}));
    // The rejected duplicate must not replace or alter the earlier resource, which keeps its file
    // "f" and does not take "g".
    EXPECT_EQ(Get<res::D3dTexture>(L"a")->GetFileName(), L"f");
}

TEST_F(ResourceDefinitionsTest, EachFaultIsReportedAtItsToken)
{
    // Positions count from 1. The column starts afresh on each row, while charIndex runs through
    // the whole text, line ends included.
    struct CASE {
        const char* what;
        std::wstring text;
        std::wstring message;
        // Row 0 for the errors that carry no position.
        std::uint32_t row, column, charIndex;
    };
    // Options are tried in a fixed order, so a misspelt or misplaced one is reported as a missing
    // semicolon at its own position. In the case with comments, the first two rows take 13 + 1 =
    // 14 characters, so column 26 of row 3 is character 14 + 26 = 40. Text that ends between
    // tokens is reported at its last character: 11 for the cut-off texture. An unfinished string
    // is reported where it opens. Range errors point at the start of the number, sign included.
    const CASE cases[] = {
        {"unknown type", L"texturex \"a\" \"f\";", L"Unknown resourec type \"texturex\"", 0, 0, 0},
        {"types are case-sensitive", L"Texture \"a\" \"f\";", L"Unknown resourec type \"Texture\"", 0, 0, 0},
        {"type as a string", L"\"texture\" \"a\" \"f\";", L"Expected: Identifier", 1, 1, 1},
        {"a \";\" in place of a definition", L"texture \"a\" \"f\";;", L"Expected: Identifier", 1, 17, 17},
        {"missing name", L"texture LOAD \"wall.tga\";", L"Expected: String", 1, 9, 9},
        {"lower-case load taken for the file", L"texture \"a\" load \"f\";", L"Expected: String", 1, 13, 13},
        {"missing \";\" found on the next line", L"texture \"a\" \"f\"\ntexture \"b\" \"f\";", L"Expected symbol: ;",
         2, 1, 17},
        {"misspelt keyword", L"texture \"a\" \"f\" Keycolor = 5;", L"Expected symbol: ;", 1, 17, 17},
        {"options reordered", L"texture \"a\" \"f\" KeyColor = 5 Format = DXT1;", L"Expected symbol: ;", 1, 30, 30},
        {"bad texture format", L"texture \"a\" \"f\" Format = DXT9;", L"Invalid texture format.", 1, 26, 26},
        {"bad texture format after comments", L"// resources\n\ntexture \"a\" \"f\" Format = DXT9;",
         L"Invalid texture format.", 3, 26, 40},
        {"format names are case-sensitive", L"texture \"a\" \"f\" Format = \"a8r8g8b8\";", L"Invalid texture format.",
         1, 26, 26},
        {"format as a number", L"texture \"a\" \"f\" Format = 21;", L"Expected: Identifier or String", 1, 26, 26},
        {"missing \"=\"", L"texture \"a\" \"f\" Format DXT1;", L"Expected symbol: =", 1, 24, 24},
        {"bad colour text", L"texture \"a\" \"f\" KeyColor = \"pink\";", L"Invalid color.", 1, 28, 28},
        {"colour as an identifier", L"texture \"a\" \"f\" KeyColor = Red;", L"Expected: Integer number or String", 1,
         28, 28},
        {"extra cube texture parameter", L"CubeTexture \"c\" \"c.dds\" DisableMipMapping;", L"Expected symbol: ;", 1,
         25, 25},
        {"number where a string is expected", L"d3dxfont \"f\" 12 12;", L"Expected: String", 1, 14, 14},
        {"string where a number is expected", L"d3dxfont \"f\" \"Arial\" \"12\";", L"Expected: Integer number", 1, 22,
         22},
        {"font size beyond 32 bits", L"d3dxfont \"f\" \"Arial\" -2147483649;",
         L"Cannot convert tstring to signed integer number.", 1, 22, 22},
        {"font flags are case-sensitive", L"d3dxfont \"f\" \"Arial\" 12 bold Italic;", L"Expected symbol: ;", 1, 30,
         30},
        {"parameters without braces", L"d3dxeffect \"e\" \"e.fx\" params \"Time\";", L"Expected symbol: {", 1, 30,
         30},
        {"parameters without a comma", L"d3dxeffect \"e\" \"e.fx\" params { \"Time\" \"World\" };",
         L"Expected symbol: ,", 1, 39, 39},
        {"parameter as an identifier", L"d3dxeffect \"e\" \"e.fx\" params { Time };", L"Expected: String", 1, 32, 32},
        {"parameters cut off at the end of the data", L"d3dxeffect \"e\" \"e.fx\" params { \"Time\",",
         L"Expected: String", 1, 38, 38},
        {"bad surface kind", L"TextureSurface \"s\" Surface 8 8 DEFAULT \"0\" A8R8G8B8;",
         L"Invalid identifier. Expected \"texture\" or \"surface\".", 1, 20, 20},
        {"surface kind as a string", L"TextureSurface \"s\" \"texture\" 8 8 DEFAULT \"0\" A8R8G8B8;",
         L"Invalid identifier. Expected \"texture\" or \"surface\".", 1, 20, 20},
        {"bad pool", L"TextureSurface \"s\" surface 8 8 VIDEO \"0\" A8R8G8B8;", L"Invalid memory pool.", 1, 32, 32},
        {"bad usage", L"TextureSurface \"s\" surface 8 8 DEFAULT \"DYNAMIC||WRITEONLY\" A8R8G8B8;",
         L"Invalid usage flag.", 1, 40, 40},
        {"usage 0 as a number", L"TextureSurface \"s\" surface 8 8 DEFAULT 0 A8R8G8B8;",
         L"Expected: Identifier or String", 1, 40, 40},
        {"usage combination without quotes", L"TextureSurface \"s\" surface 8 8 DEFAULT DYNAMIC|WRITEONLY A8R8G8B8;",
         L"Expected: Identifier or String", 1, 47, 47},
        {"bad surface format", L"TextureSurface \"s\" surface 8 8 DEFAULT \"0\" X9R9G9B9;", L"Invalid format.", 1, 44,
         44},
        {"bad cursor format", L"D3DCursor \"c\" \"c.tga\" 32 32 0 0 ARGB;", L"Invalid format.", 1, 33, 33},
        {"08 is no octal number", L"D3DCursor \"c\" \"c.tga\" 32 32 08 0 A8R8G8B8;",
         L"Cannot convert tstring to unsigned integer number.", 1, 29, 29},
        {"bad cursor key colour", L"D3DCursor \"c\" \"c.tga\" 32 32 0 0 A8R8G8B8 KeyColor = \"12345\";",
         L"Invalid color.", 1, 53, 53},
        {"count too large", L"QMesh \"m\" \"f\" CacheSize = 4294967296;",
         L"Cannot convert tstring to unsigned integer number.", 1, 27, 27},
        {"mesh option without \"=\"", L"QMesh \"m\" \"f\" CacheSize 5;", L"Expected symbol: =", 1, 25, 25},
        {"negative sound group", L"Sound \"s\" \"a.wav\" SoundGroup = -1;",
         L"Cannot convert tstring to unsigned integer number.", 1, 32, 32},
        {"definition cut off", L"texture \"a\"", L"Expected: String", 1, 11, 11},
        {"unfinished string", L"texture \"a\" \"f;", L"Unexpected end of data inside string constant.", 1, 13, 13},
        {"duplicate name", L"texture \"a\" \"f\"; texture \"a\" \"g\";",
         L"Cannot add resource \"a\" - probably resource with that name already exists.", 0, 0, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // Many cases define a resource named "a" or "s"; a new manager ensures that only the
        // duplicate case can fail on a name.
        Renew();
        // The tokenizer error is itself a common::Error, so its handler has to stand first or the
        // general one would take it and the position would go unchecked.
        try {
            res::g_ResManager->ReadResources(c.text, L"");
            // This records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const common::TokenizerError& e) {
            EXPECT_NE(c.row, 0u) << "a tokenizer error";
            EXPECT_EQ(e.GetRow(), c.row);
            EXPECT_EQ(e.GetColumn(), c.column);
            // The # marks are filled in order by the % operands. For the bad colour text, this
            // gives "Tokenizer(row=1, col=28, char=28) Invalid color." followed by the reading
            // line.
            EXPECT_EQ(restest::Lines(e), (std::vector<std::wstring>{
                                             (common::Formatter(L"Tokenizer(row=#, col=#, char=#) #") % c.row %
                                              c.column % c.charIndex % c.message)
                                                 .str(),
                                             READ_FAILED}));
        } catch (const common::Error& e) {
            // Unknown types and duplicate names come here: their messages carry no position, so
            // the case must have row 0 and the bare message is compared.
            EXPECT_EQ(c.row, 0u) << "no tokenizer error";
            EXPECT_EQ(restest::Lines(e), (std::vector<std::wstring>{c.message, READ_FAILED}));
        }
    }
}

// The game data of this test holds the files that LOAD and LOCK read.
class ResourceDefinitionsDeviceTest : public restest::DeviceFixture {
protected:
    // Writes the game data before any definition is read, as LOAD and LOCK open their files during
    // the reading itself.
    void SetUp() override
    {
        DeviceFixture::SetUp();
        // A fatal assertion in the base only returns from the base function, so without this check
        // the set-up would go on with an unfinished device fixture.
        if (HasFatalFailure())
            return;
        RegisterTypes();
        // 8 by 4 needs 32 pixels. Its unequal sides also give a mip chain long enough to tell
        // apart from a single level.
        restest::IMAGE wall{8, 4, std::vector<D3DCOLOR>(32, 0xFF336699)};
        WriteFile("wall.tga", restest::EncodeTga(wall));
        restest::IMAGE arrow{32, 32, std::vector<D3DCOLOR>(32 * 32, 0xFFFF00FF)};
        WriteFile("arrow.tga", restest::EncodeTga(arrow));
        // One colour for each cube face, all different, on faces with an edge of 4.
        const D3DCOLOR faces[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
        WriteFile("sky.dds", restest::EncodeCubeDds(4, faces));
        // A minimal effect: one technique with an empty pass, and the Time parameter that the
        // definition below asks for by name.
        WriteFile("water.fx", std::string("float Time = 0.0;\ntechnique Main { pass P0 { } }\n"));
    }

    // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. The
    // description starts zeroed, so a failed call still returns defined contents.
    static D3DSURFACE_DESC Level0(IDirect3DTexture9* texture)
    {
        D3DSURFACE_DESC desc{};
        EXPECT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        return desc;
    }
};

// The policy word stands between the name and the remaining parts. LOAD makes the contents without
// holding a lock, LOCK makes them and keeps one lock, and with neither the resource stays
// unloaded.
TEST_F(ResourceDefinitionsDeviceTest, LoadAndLockMakeTheContentsAtOnce)
{
    res::g_ResManager->ReadResources(LR"(
texture "Wall" LOAD "wall.tga";
texture "Small" LOAD "wall.tga" Format = X8R8G8B8 DisableMipMapping;
CubeTexture "Sky" LOCK "sky.dds";
d3dxeffect "Water" LOCK "water.fx" params { "Time", };
TextureSurface "Target" LOAD surface 16 16 DEFAULT RENDERTARGET A8R8G8B8;
D3DCursor "Arrow" LOCK "arrow.tga" 32 32 3 4 A8R8G8B8 KeyColor = 0xFF00FF;
texture "Later" "wall.tga";
)",
                                     L"");

    const res::D3dTexture* wall = Get<res::D3dTexture>(L"Wall");
    EXPECT_EQ(wall->GetState(), res::Loaded);
    EXPECT_EQ(wall->GetLockCount(), 0);
    // Fatal, because the next lines call through the pointer.
    ASSERT_NE(wall->GetTexture(), nullptr);
    // The levels are 8x4, 4x2, 2x1 and 1x1.
    EXPECT_EQ(wall->GetTexture()->GetLevelCount(), 4u) << "a full chain";
    EXPECT_EQ(Level0(wall->GetTexture()).Format, D3DFMT_A8R8G8B8) << "the file's own format";

    const res::D3dTexture* small = Get<res::D3dTexture>(L"Small");
    EXPECT_EQ(small->GetState(), res::Loaded);
    ASSERT_NE(small->GetTexture(), nullptr);
    // DisableMipMapping leaves only the top level of the same image, and the requested X8R8G8B8
    // overrides the format found in the file.
    EXPECT_EQ(small->GetTexture()->GetLevelCount(), 1u);
    EXPECT_EQ(Level0(small->GetTexture()).Format, D3DFMT_X8R8G8B8);

    const res::D3dCubeTexture* sky = Get<res::D3dCubeTexture>(L"Sky");
    EXPECT_EQ(sky->GetState(), res::Locked);
    // The reading takes this lock and does not give it back, which is what distinguishes LOCK from
    // LOAD afterwards.
    EXPECT_EQ(sky->GetLockCount(), 1);
    EXPECT_NE(sky->GetCubeTexture(), nullptr);
    EXPECT_EQ(sky->GetEdgeLength(), 4u);

    // The cast gives null if the resource has another type, and the assertion below then stops the
    // test before the pointer is used.
    auto* water = dynamic_cast<res::D3dEffect*>(res::g_ResManager->MustGetResource(L"Water"));
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->GetState(), res::Locked);
    EXPECT_NE(water->GetEffect(), nullptr);
    // Index 0 is "Time", the only name in params; a handle shows that it was matched to the
    // parameter in the compiled effect.
    EXPECT_NE(water->GetParamHandle(0), nullptr);

    auto* target = dynamic_cast<res::D3dTextureSurface*>(res::g_ResManager->MustGetResource(L"Target"));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetState(), res::Loaded);
    // This surface has no file behind it: LOAD creates it on the device from the size, pool, usage
    // and format alone.
    EXPECT_NE(target->GetSurface(), nullptr);

    const res::D3dCursor* arrow = Get<res::D3dCursor>(L"Arrow");
    EXPECT_EQ(arrow->GetState(), res::Locked);
    EXPECT_NE(arrow->GetSurface(), nullptr);
    EXPECT_EQ(arrow->GetKeyColor(), 0xFFFF00FFu);

    const res::D3dTexture* later = Get<res::D3dTexture>(L"Later");
    // "Wall" has already loaded the same file, but that does not load this separate resource.
    EXPECT_EQ(later->GetState(), res::Unloaded);
    EXPECT_EQ(later->GetTexture(), nullptr);
}

// Differs from a syntax error in one respect: here the definition is complete, so the resource is
// registered before its contents are made and remains after they fail.
TEST_F(ResourceDefinitionsDeviceTest, AFailedLoadEndsTheReadingAndKeepsTheResource)
{
    const std::vector<std::wstring> lines = ErrorLines([] {
        res::g_ResManager->ReadResources(
            L"texture \"Wall\" LOAD \"wall.tga\";\ntexture \"Missing\" LOCK \"missing.tga\";\ntexture \"After\" \"wall.tga\";",
            L"");
    });
    // From the inside out: the file that could not be opened, the lock attempt with the resource's
    // name, then the reading as a whole.
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"Cannot get size of file: missing.tga",
                                                L"res::IResource::Lock: Name=Missing", READ_FAILED}));
    EXPECT_EQ(Get<res::D3dTexture>(L"Wall")->GetState(), res::Loaded);
    const res::D3dTexture* missing = Get<res::D3dTexture>(L"Missing");
    EXPECT_EQ(missing->GetState(), res::Unloaded);
    // The failed LOCK must leave no lock counted, or the resource would seem to be in use while
    // having no contents.
    EXPECT_EQ(missing->GetLockCount(), 0);
    // The error ends the reading at once, so even a valid definition that follows is not
    // registered.
    EXPECT_EQ(res::g_ResManager->FindResource(L"After"), nullptr);
}

} // namespace
