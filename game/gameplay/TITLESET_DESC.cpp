/*
 * Reads a titleset description in a fixed order: ground, optional fog, effects, light colours,
 * then obstacles. Load fetches the text, steps to the first token and hands over to Parse, which
 * fills the members as it reads, so a throw midway leaves the object partly filled.
 */
#include "game/gameplay/TITLESET_DESC.hpp"

#include "Common/Error.hpp"
#include "Common/Tokenizer.hpp"
#include "game/gameplay/ColorValue.hpp"
#include "game/res/DefinitionReader.hpp"
#include "game/vfs/VfsOperations.hpp"

namespace {

const wchar_t* const SOURCE = L"TITLESET_DESC";

void ReadKey(common::Tokenizer& tokenizer, const wchar_t* key)
{
    tokenizer.ExpectIdentifier(key);
    tokenizer.Next();
    res::ReadSymbol(tokenizer, L'=');
}

} // namespace

// Starts from a default object, so a second call neither appends to the earlier obstacles nor
// keeps the earlier fog.
void TITLESET_DESC::Parse(common::Tokenizer& tokenizer, std::uint32_t width, std::uint32_t height)
{
    *this = TITLESET_DESC();
    tokenizer.ExpectIdentifier(L"Ground");
    tokenizer.Next();
    Ground.Parse(tokenizer);
    // Set after the block is parsed, so the level's grid stands whatever the parse left in these
    // two members.
    Ground.Width = width;
    Ground.Depth = height;

    if (res::ReadKeyword(tokenizer, L"Fog")) {
        Fog.Parse(tokenizer);
        HasFog = true;
    }

    tokenizer.ExpectIdentifier(L"Effects");
    tokenizer.Next();
    res::ReadSymbol(tokenizer, L'{');
    if (res::ReadKeyword(tokenizer, L"Particles"))
        ScreenParticles = std::make_unique<ParticleRenderer>(tokenizer);
    ReadKey(tokenizer, L"FogColor");
    FogColor = ReadColorValue(tokenizer);
    ReadKey(tokenizer, L"CausticsColor");
    CausticsColor = ReadColorValue(tokenizer);
    res::ReadSymbol(tokenizer, L'}');

    ReadKey(tokenizer, L"AmbientColor");
    AmbientColor = ReadColorValueF(tokenizer);
    ReadKey(tokenizer, L"LightColor");
    LightColor = ReadColorValueF(tokenizer);

    tokenizer.ExpectIdentifier(L"Obstacles");
    tokenizer.Next();
    res::ReadSymbol(tokenizer, L'{');
    while (!tokenizer.IsSymbol(L'}')) {
        tokenizer.Expect(common::TOKEN_CHARACTER);
        const wchar_t character = tokenizer.GetString().empty() ? L'\0' : tokenizer.GetString()[0];
        tokenizer.Next();
        // The constructor reads through the body's closing brace, which leaves the loop at the
        // next character or at the end of the block.
        ObstacleDefs.push_back(std::make_shared<OBSTACLE_DEF>(character, tokenizer));
    }
    // The closing brace is the last element; nothing after it is read.
}

void TITLESET_DESC::Load(const std::wstring& fileName, std::uint32_t width, std::uint32_t height)
{
    try {
        const std::wstring text = VFS_ReadWholeFile(g_Vfs, fileName);
        common::Tokenizer tokenizer(text, 0);
        // Parse looks at the current token straight away, so the first one must be fetched before
        // it.
        tokenizer.Next();
        Parse(tokenizer, width, height);
    } catch (common::Error& e) {
        e.AddLine(L"Error loading titleset description from file: " + fileName, SOURCE, __LINE__);
        // Rethrows the same error object, now carrying the added line.
        throw;
    }
}

std::wstring TITLESET_DESC::GetObstacleCharacters() const
{
    std::wstring characters;
    // Duplicates and the spaces of debris are kept, so position i in the string belongs to
    // ObstacleDefs[i].
    for (const auto& def : ObstacleDefs)
        characters += def->Character;
    return characters;
}
