/*
 * Reads the values that both kinds of particle description are made of, refusing numbers and
 * counts outside their limits. The functions named Read end on the token after the value, while
 * GetParticleNumber stays put so that its caller can still raise an error of its own at that
 * number.
 */
#include "game/engine/ParticleReaders.hpp"

#include <cmath>

#include "Common/Formatter.hpp"
#include "Common/Tokenizer.hpp"
#include "game/engine/EngineBuffers.hpp"

void ExpectKeyword(common::Tokenizer& tokenizer, const std::wstring& name)
{
    tokenizer.ExpectIdentifier(name);
    tokenizer.Next();
    tokenizer.ExpectSymbol(L'=');
    tokenizer.Next();
}

// The test is negated so that NaN, which fails every ordered comparison, is refused too; exactly
// 1e9 passes.
float GetParticleNumber(const common::Tokenizer& tokenizer)
{
    const float value = tokenizer.GetFloat();
    // Also refuses what overflowed to infinity when it was narrowed to float.
    if (!(std::fabs(value) <= PARTICLE_NUMBER_LIMIT))
        tokenizer.ThrowError(L"Number out of range.");
    return value;
}

float ReadParticleNumber(common::Tokenizer& tokenizer)
{
    const float value = GetParticleNumber(tokenizer);
    tokenizer.Next();
    return value;
}

namespace {

// Commas stand only between numbers, so three numbers take two commas and whatever follows the
// last number is left to the caller.
void ReadNumbers(common::Tokenizer& tokenizer, float* const* numbers, int count)
{
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            tokenizer.ExpectSymbol(L',');
            tokenizer.Next();
        }
        *numbers[i] = ReadParticleNumber(tokenizer);
    }
}

} // namespace

void ReadVector3(common::Tokenizer& tokenizer, common::VEC3& vector)
{
    float* const numbers[] = {&vector.x, &vector.y, &vector.z};
    ReadNumbers(tokenizer, numbers, 3);
}

void ReadColorARGB(common::Tokenizer& tokenizer, common::COLORF& color)
{
    // This order, not that of the struct, decides where each number goes: 1, 0.5, 0, 0 is alpha 1
    // with red 0.5.
    float* const numbers[] = {&color.a, &color.r, &color.g, &color.b};
    ReadNumbers(tokenizer, numbers, 4);
}

std::uint32_t ReadParticleCount(common::Tokenizer& tokenizer, const std::wstring& what)
{
    tokenizer.Expect(common::TOKEN_INTEGER);
    const std::uint32_t count = tokenizer.GetUnsigned();
    // Both checks come before Next, while the count is still the current token for the error.
    if (count == 0)
        tokenizer.ThrowError(what + L" must be greater than zero.");
    if (count > ENGINE_PARTICLES_VB_CAPACITY)
        tokenizer.ThrowError(
            (common::Formatter(what + L" # exceeds the # vertices of Engine_ParticlesVB.") % count %
             ENGINE_PARTICLES_VB_CAPACITY)
                .str());
    tokenizer.Next();
    return count;
}
