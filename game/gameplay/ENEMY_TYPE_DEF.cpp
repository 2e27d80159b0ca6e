/*
 * Reads one enemy type in a fixed order of keys, so a missing or swapped key throws. Each step
 * leaves the tokenizer on the token that the next one checks.
 */
#include "game/gameplay/ENEMY_TYPE_DEF.hpp"

#include "Common/Tokenizer.hpp"
#include "game/res/DefinitionReader.hpp"

namespace {

// The key and its "=".
void ReadKey(common::Tokenizer& tokenizer, const wchar_t* key)
{
    tokenizer.ExpectIdentifier(key);
    tokenizer.Next();
    res::ReadSymbol(tokenizer, L'=');
}

} // namespace

ENEMY_TYPE_DEF::ENEMY_TYPE_DEF(const std::wstring& name, common::Tokenizer& tokenizer) : Name(name)
{
    res::ReadSymbol(tokenizer, L'{');
    ReadKey(tokenizer, L"AI");
    AI = res::ReadUnsigned(tokenizer);
    ReadKey(tokenizer, L"Speed");
    tokenizer.ExpectEither(common::TOKEN_INTEGER, common::TOKEN_FLOAT);
    // The range test below is negated so that NaN would fail too: 20 passes, 0 and 20.5 do not.
    Speed = tokenizer.GetFloat();
    // At 0 or below the enemy never leaves its cell; a huge speed crosses cells within one frame.
    if (!(Speed > 0.0f && Speed <= MAX_ENEMY_SPEED))
        tokenizer.ThrowError(L"Enemy speed must be above 0 and at most 20 cells per second.");
    tokenizer.Next();
    ReadKey(tokenizer, L"PointsForKill");
    PointsForKill = res::ReadUnsigned(tokenizer);
    ReadKey(tokenizer, L"Mesh");
    Mesh = res::ReadString(tokenizer);
    // There may be no materials; the first token that is not the keyword ends the loop and must be
    // the closing brace.
    while (res::ReadKeyword(tokenizer, L"Material"))
        Materials.emplace_back(tokenizer);
    res::ReadSymbol(tokenizer, L'}');
}
