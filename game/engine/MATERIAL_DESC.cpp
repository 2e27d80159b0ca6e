/*
 * Reads one braced material block from the token stream into a description: the surface source
 * comes first, then the optional parameters until the closing brace.
 */
#include "game/engine/MATERIAL_DESC.hpp"

#include "Common/Tokenizer.hpp"
#include "game/engine/StringToBool.hpp"
#include "game/res/DefinitionReader.hpp"

MATERIAL_DESC::MATERIAL_DESC(common::Tokenizer& tokenizer)
{
    Parse(tokenizer);
}

void MATERIAL_DESC::Parse(common::Tokenizer& tokenizer)
{
    res::ReadSymbol(tokenizer, L'{');
    // The block must open with its source, and each branch sets both fields, so a description
    // parsed a second time cannot keep an old texture name beside a new colour.
    if (res::ReadKeyword(tokenizer, L"Texture")) {
        res::ReadSymbol(tokenizer, L'=');
        TextureName = res::ReadString(tokenizer);
        Color = 0xFFFFFFFF;
    } else if (res::ReadKeyword(tokenizer, L"Color")) {
        res::ReadSymbol(tokenizer, L'=');
        TextureName.clear();
        Color = res::ReadUnsigned(tokenizer);
    } else {
        tokenizer.ThrowError(L"Expected \"Texture\" or \"Color\".");
    }

    // Parameters may come in any order; a repeated one overwrites the earlier value, and one left
    // out keeps what the object already held.
    while (!tokenizer.IsSymbol(L'}')) {
        tokenizer.Expect(common::TOKEN_IDENTIFIER);
        if (res::ReadKeyword(tokenizer, L"Lighting")) {
            res::ReadSymbol(tokenizer, L'=');
            Lighting = ReadBoolWord(tokenizer);
        } else if (res::ReadKeyword(tokenizer, L"TwoSided")) {
            res::ReadSymbol(tokenizer, L'=');
            TwoSided = ReadBoolWord(tokenizer);
        } else if (res::ReadKeyword(tokenizer, L"AlphaThreshold")) {
            res::ReadSymbol(tokenizer, L'=');
            tokenizer.Expect(common::TOKEN_INTEGER);
            AlphaThreshold = tokenizer.GetByte();
            // GetByte reads the token in place, so it has to be stepped over here.
            tokenizer.Next();
        } else if (res::ReadKeyword(tokenizer, L"BlendMode")) {
            res::ReadSymbol(tokenizer, L'=');
            BlendMode = ParseBlendMode(tokenizer);
        } else {
            tokenizer.ThrowError(L"Invalid material parameter.");
        }
    }
    tokenizer.Next();
}
