#include "game/engine/STATE_PARTICLE_DESC.hpp"

#include "Common/Formatter.hpp"
#include "Common/Tokenizer.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/engine/ParticleReaders.hpp"

namespace {

std::uint32_t ReadMaxParticleCount(common::Tokenizer& tokenizer)
{
    tokenizer.Expect(common::TOKEN_INTEGER);
    const std::uint32_t count = tokenizer.GetUnsigned();
    if (count == 0)
        tokenizer.ThrowError(L"Maximum particle count must be greater than zero.");
    // A larger pool could never be drawn, all its particles being one append to the shared buffer.
    if (count > ENGINE_PARTICLES_VB_CAPACITY)
        tokenizer.ThrowError(
            (common::Formatter(L"Maximum particle count # exceeds the # vertices of Engine_ParticlesVB.") % count %
             ENGINE_PARTICLES_VB_CAPACITY)
                .str());
    tokenizer.Next();
    return count;
}

// "Both = value" for minimum and maximum alike, or "Min = value" then "Max = value".
template <class T, class R>
void ReadRange(common::Tokenizer& tokenizer, const std::wstring& key, T& minimum, T& maximum, R read)
{
    if (tokenizer.GetKind() == common::TOKEN_IDENTIFIER && tokenizer.GetString() == key) {
        ExpectKeyword(tokenizer, key);
        read(tokenizer, minimum);
        maximum = minimum;
        return;
    }
    ExpectKeyword(tokenizer, key + L"Min");
    read(tokenizer, minimum);
    ExpectKeyword(tokenizer, key + L"Max");
    read(tokenizer, maximum);
}

void ReadNumber(common::Tokenizer& tokenizer, float& number)
{
    number = ReadParticleNumber(tokenizer);
}

} // namespace

void STATE_PARTICLE_DESC::Parse(common::Tokenizer& tokenizer)
{
    tokenizer.ExpectSymbol(L'{');
    tokenizer.Next();
    ExpectKeyword(tokenizer, L"TextureName");
    tokenizer.Expect(common::TOKEN_STRING);
    TextureName = tokenizer.GetString();
    tokenizer.Next();
    ExpectKeyword(tokenizer, L"BlendMode");
    BlendMode = ParseBlendMode(tokenizer);
    ExpectKeyword(tokenizer, L"MaxParticleCount");
    MaxParticleCount = ReadMaxParticleCount(tokenizer);
    ReadRange(tokenizer, L"StartVel", StartVelMin, StartVelMax, ReadVector3);
    ReadRange(tokenizer, L"StartColor", StartColorMin, StartColorMax, ReadColorARGB);
    ReadRange(tokenizer, L"StartSize", StartSizeMin, StartSizeMax, ReadNumber);
    ReadRange(tokenizer, L"LifeTime", LifeTimeMin, LifeTimeMax, ReadNumber);
    ExpectKeyword(tokenizer, L"VelPerSec");
    ReadVector3(tokenizer, VelPerSec);
    ExpectKeyword(tokenizer, L"ColorPerSec");
    ReadColorARGB(tokenizer, ColorPerSec);
    ExpectKeyword(tokenizer, L"SizePerSec");
    SizePerSec = ReadParticleNumber(tokenizer);
    tokenizer.ExpectSymbol(L'}');
    tokenizer.Next();
}
