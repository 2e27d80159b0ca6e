/*
 * Reads a level file into a LEVEL_FILE from the top down: each helper checks the current token,
 * takes its value and moves past it, so the order of the calls in Parse is the file's grammar.
 * Load supplies the text and adds the file name to an error passing through. Parse can also fill
 * the caller's enemy type collection on the way.
 */
#include "game/gameplay/LEVEL_FILE.hpp"

#include "Common/Error.hpp"
#include "Common/Tokenizer.hpp"
#include "game/gameplay/EnemyTypeCollection.hpp"
#include "game/gameplay/ItemType.hpp"
#include "game/res/DefinitionReader.hpp"
#include "game/vfs/VfsOperations.hpp"

namespace {

const wchar_t* const SOURCE = L"LEVEL_FILE";

void ReadKey(common::Tokenizer& tokenizer, const wchar_t* key)
{
    tokenizer.ExpectIdentifier(key);
    tokenizer.Next();
    res::ReadSymbol(tokenizer, L'=');
}

std::uint32_t ReadMapSize(common::Tokenizer& tokenizer, const wchar_t* key)
{
    ReadKey(tokenizer, key);
    tokenizer.Expect(common::TOKEN_INTEGER);
    const std::uint32_t size = tokenizer.GetUnsigned();
    // Tested before Next, so that the error points at the number itself: 0 and 129 fail, 128
    // passes.
    if (size == 0 || size > MAX_MAP_SIZE)
        tokenizer.ThrowError(std::wstring(key) + L" must be from 1 to 128.");
    tokenizer.Next();
    return size;
}

// The kinds a level may list; the map places points and attacks, the game
// adds the artifact.
std::uint32_t ReadItemType(common::Tokenizer& tokenizer)
{
    tokenizer.Expect(common::TOKEN_IDENTIFIER);
    static const struct {
        const wchar_t* Name;
        ItemType Type;
    } ALLOWED[] = {{L"ExtraPoint", ITEM_EXTRA_POINT}, {L"Shield", ITEM_SHIELD}, {L"Speed", ITEM_SPEED},
                   {L"Time", ITEM_TIME},              {L"Freeze", ITEM_FREEZE}, {L"Life", ITEM_LIFE}};
    // Names such as "Attack" or "Artifact" match no entry and end in the error below.
    for (const auto& allowed : ALLOWED) {
        if (tokenizer.GetString() == allowed.Name) {
            tokenizer.Next();
            return allowed.Type;
        }
    }
    tokenizer.ThrowError(L"Unknown or unallowed item type.");
}

} // namespace

// The tokenizer must already stand on the first token. A throw midway leaves the fields read so
// far, and types already added stay in the collection.
void LEVEL_FILE::Parse(common::Tokenizer& tokenizer, EnemyTypeCollection* enemyTypes)
{
    *this = LEVEL_FILE();
    Width = ReadMapSize(tokenizer, L"Width");
    Height = ReadMapSize(tokenizer, L"Height");
    ReadKey(tokenizer, L"Time");
    Time = res::ReadUnsigned(tokenizer);

    tokenizer.ExpectIdentifier(L"Items");
    tokenizer.Next();
    res::ReadSymbol(tokenizer, L'{');
    // An empty list is valid. The end of the text is no identifier, so an unclosed list throws
    // instead of looping.
    while (!tokenizer.IsSymbol(L'}'))
        Items.push_back(ReadItemType(tokenizer));
    tokenizer.Next();

    tokenizer.ExpectIdentifier(L"Enemies");
    tokenizer.Next();
    res::ReadSymbol(tokenizer, L'{');
    while (!tokenizer.IsSymbol(L'}')) {
        const std::wstring name = res::ReadString(tokenizer);
        EnemyNames.push_back(name);
        // EnemyNames keeps repeats while the collection gets each type once: "A" "A" gives two
        // names and one Add.
        if (enemyTypes != nullptr && enemyTypes->Find(name) == nullptr)
            enemyTypes->Add(name);
    }
    // The closing brace is the last element; nothing after it is read.
}

void LEVEL_FILE::Load(const std::wstring& fileName, EnemyTypeCollection* enemyTypes)
{
    try {
        const std::wstring text = VFS_ReadWholeFile(g_Vfs, fileName);
        common::Tokenizer tokenizer(text, 0);
        tokenizer.Next();
        Parse(tokenizer, enemyTypes);
    } catch (common::Error& e) {
        // Caught by reference and rethrown with a bare throw, so the added line travels on with
        // the same error.
        e.AddLine(L"Error loading level description from file: " + fileName, SOURCE, __LINE__);
        throw;
    }
}
