/*
 * Turns the braced text of a parametric particle system into its description. Four leading keys
 * are read in a fixed order; the terms after them may come in any order, each looked up by name in
 * one of three tables that map a key to a member. The table that knows the key decides whether
 * three numbers, four or one are read. Each step leaves the tokenizer on the token after its
 * value, where the next step starts.
 */
#include "game/engine/PARTICLE_DESC.hpp"

#include "Common/Tokenizer.hpp"
#include "game/engine/ParticleReaders.hpp"

namespace {

// Pairs a key with a pointer to member, so that one search serves fields of three types and a
// further term needs only a table row.
template <class T> struct TERM {
    const wchar_t* key;
    T PARTICLE_DESC::*field;
};

const TERM<common::VEC3> VECTOR_TERMS[] = {
    {L"Pos_A_Number", &PARTICLE_DESC::PosANumber}, {L"Pos_B_Number", &PARTICLE_DESC::PosBNumber},
    {L"Pos_C_Number", &PARTICLE_DESC::PosCNumber}, {L"Pos_A_Random", &PARTICLE_DESC::PosARandom},
    {L"Pos_B_Random", &PARTICLE_DESC::PosBRandom}, {L"Pos_C_Random", &PARTICLE_DESC::PosCRandom},
    {L"Pos_A_Const", &PARTICLE_DESC::PosAConst},   {L"Pos_B_Const", &PARTICLE_DESC::PosBConst},
    {L"Pos_C_Const", &PARTICLE_DESC::PosCConst},
};

const TERM<common::COLORF> COLOR_TERMS[] = {
    {L"Color_A_Number", &PARTICLE_DESC::ColorANumber}, {L"Color_B_Number", &PARTICLE_DESC::ColorBNumber},
    {L"Color_C_Number", &PARTICLE_DESC::ColorCNumber}, {L"Color_A_Random", &PARTICLE_DESC::ColorARandom},
    {L"Color_B_Random", &PARTICLE_DESC::ColorBRandom}, {L"Color_C_Random", &PARTICLE_DESC::ColorCRandom},
    {L"Color_A_Const", &PARTICLE_DESC::ColorAConst},   {L"Color_B_Const", &PARTICLE_DESC::ColorBConst},
    {L"Color_C_Const", &PARTICLE_DESC::ColorCConst},
};

const TERM<float> NUMBER_TERMS[] = {
    {L"Size_B_Number", &PARTICLE_DESC::SizeBNumber}, {L"Size_C_Number", &PARTICLE_DESC::SizeCNumber},
    {L"Size_B_Random", &PARTICLE_DESC::SizeBRandom}, {L"Size_C_Random", &PARTICLE_DESC::SizeCRandom},
    {L"Size_B_Const", &PARTICLE_DESC::SizeBConst},   {L"Size_C_Const", &PARTICLE_DESC::SizeCConst},
    {L"Phase_Number", &PARTICLE_DESC::PhaseNumber},  {L"Phase_Random", &PARTICLE_DESC::PhaseRandom},
    {L"Phase_Const", &PARTICLE_DESC::PhaseConst},
};

// Returns a null member pointer when this table lacks the key, which is no error until the other
// two tables lack it as well.
template <class T, std::size_t N> T PARTICLE_DESC::*FindTerm(const TERM<T> (&terms)[N], const std::wstring& key)
{
    for (const TERM<T>& term : terms)
        if (key == term.key)
            return term.field;
    return nullptr;
}

float ReadPeriod(common::Tokenizer& tokenizer)
{
    const float period = GetParticleNumber(tokenizer);
    // Phrased as a negation so that NaN is refused along with zero and negative numbers;
    // ParticleRenderer::Evaluate divides by the period.
    if (!(period > 0.0f))
        tokenizer.ThrowError(L"Particle period must be greater than zero.");
    tokenizer.Next();
    return period;
}

} // namespace

void PARTICLE_DESC::Reset()
{
    *this = PARTICLE_DESC();
}

void PARTICLE_DESC::Parse(common::Tokenizer& tokenizer)
{
    // Terms left out of the block must be 0 even if this object has been parsed into before.
    Reset();
    tokenizer.ExpectSymbol(L'{');
    tokenizer.Next();
    ExpectKeyword(tokenizer, L"TextureName");
    tokenizer.Expect(common::TOKEN_STRING);
    TextureName = tokenizer.GetString();
    tokenizer.Next();
    ExpectKeyword(tokenizer, L"BlendMode");
    BlendMode = ParseBlendMode(tokenizer);
    ExpectKeyword(tokenizer, L"Count");
    Count = ReadParticleCount(tokenizer, L"Particle count");
    ExpectKeyword(tokenizer, L"Period");
    Period = ReadPeriod(tokenizer);

    while (!tokenizer.IsSymbol(L'}')) {
        tokenizer.Expect(common::TOKEN_IDENTIFIER);
        const std::wstring key = tokenizer.GetString();
        // No key stands in two tables, so at most one of the three pointers is set. Size_B_Const,
        // for example, leaves vector and color null and reads one float into SizeBConst. A key
        // given twice keeps its later value.
        common::VEC3 PARTICLE_DESC::*vector = FindTerm(VECTOR_TERMS, key);
        common::COLORF PARTICLE_DESC::*color = FindTerm(COLOR_TERMS, key);
        float PARTICLE_DESC::*number = FindTerm(NUMBER_TERMS, key);
        if (vector == nullptr && color == nullptr && number == nullptr)
            tokenizer.ThrowError(L"Invalid identifier: " + key);
        // The lookup did not move the tokenizer, so the key is matched against itself here just to
        // step past it and its "=".
        ExpectKeyword(tokenizer, key);
        if (vector != nullptr)
            ReadVector3(tokenizer, this->*vector);
        else if (color != nullptr)
            ReadColorARGB(tokenizer, this->*color);
        else
            this->*number = ReadParticleNumber(tokenizer);
    }
    tokenizer.Next();
}
