/*
 * Reads a sea floor block as a fixed sequence: three optional entries, the required ones, then a
 * run of mesh debris counts that may be empty. Each helper leaves the tokenizer on the token after
 * what it read, so the next step can test it at once. An entry out of place therefore fails at the
 * next required name or at the closing brace.
 */
#include "game/engine/GROUND_DESC.hpp"

#include "Common/Tokenizer.hpp"
#include "game/engine/StringToBool.hpp"
#include "game/res/DefinitionReader.hpp"

namespace {

// The entry's name and its "=".
void ReadName(common::Tokenizer& tokenizer, const wchar_t* name)
{
    tokenizer.ExpectIdentifier(name);
    tokenizer.Next();
    res::ReadSymbol(tokenizer, L'=');
}

// An optional entry: its name, when it stands there, and its "=".
bool ReadOptionalName(common::Tokenizer& tokenizer, const wchar_t* name)
{
    // Relies on the token staying where it is when the name does not match, so that the next entry
    // can be tried on it.
    if (!res::ReadKeyword(tokenizer, name))
        return false;
    res::ReadSymbol(tokenizer, L'=');
    return true;
}

float ReadFloat(common::Tokenizer& tokenizer, const wchar_t* name)
{
    ReadName(tokenizer, name);
    const float value = tokenizer.GetFloat();
    tokenizer.Next();
    return value;
}

} // namespace

void GROUND_DESC::Parse(common::Tokenizer& tokenizer)
{
    // Parse into a fresh GROUND_DESC: nothing is reset here, so a missing optional entry keeps the
    // old value and the mesh debris counts are appended.
    res::ReadSymbol(tokenizer, L'{');
    if (ReadOptionalName(tokenizer, L"BackgroundColor"))
        BackgroundColor = res::ReadUnsigned(tokenizer);
    if (ReadOptionalName(tokenizer, L"Texture"))
        Texture = res::ReadString(tokenizer);
    if (ReadOptionalName(tokenizer, L"DebrisTexture"))
        DebrisTexture = res::ReadString(tokenizer);
    ReadName(tokenizer, L"DebrisCount");
    // Negative or not a number, the count of quads would be meaningless.
    if (!(tokenizer.GetFloat() >= 0.0f))
        tokenizer.ThrowError(L"DebrisCount must not be negative.");
    // Fractions are meaningful, since this is a density: 0.25 on a 32 x 32 map gives 256 quads.
    DebrisCount = tokenizer.GetFloat();
    tokenizer.Next();
    DebrisMinSize = ReadFloat(tokenizer, L"DebrisMinSize");
    DebrisMaxSize = ReadFloat(tokenizer, L"DebrisMaxSize");
    InnerTexScale = ReadFloat(tokenizer, L"InnerTexScale");
    OuterTexScale = ReadFloat(tokenizer, L"OuterTexScale");
    MinY = ReadFloat(tokenizer, L"MinY");
    MaxY = ReadFloat(tokenizer, L"MaxY");
    ReadName(tokenizer, L"OctaveCount");
    OctaveCount = res::ReadUnsigned(tokenizer);
    OctavePersistence = ReadFloat(tokenizer, L"OctavePersistence");
    ReadName(tokenizer, L"RaiseObstaclesOnHeightmap");
    RaiseObstaclesOnHeightmap = ReadBoolWord(tokenizer);
    while (ReadOptionalName(tokenizer, L"MeshDebrisCount")) {
        // Pieces per cell, each a mesh entity: a 128 x 128 level takes at most 16 per cell.
        if (!(tokenizer.GetFloat() >= 0.0f && tokenizer.GetFloat() <= MAX_MESH_DEBRIS_COUNT))
            tokenizer.ThrowError(L"MeshDebrisCount must be from 0 to 16.");
        MeshDebrisCounts.push_back(tokenizer.GetFloat());
        tokenizer.Next();
    }
    // A misplaced or unknown entry after the required ones ends the loop above and is refused
    // here.
    res::ReadSymbol(tokenizer, L'}');
}
