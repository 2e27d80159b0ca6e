/*
 * Reads the block of a simulated particle system as one fixed sequence of keys. Each start value
 * and the lifetime may be given as a single key or as a Min and Max pair, and ReadRange tells the
 * two apart by the current token. It receives the value reader as an argument, so vectors, colours
 * and numbers share one path.
 */
#include "game/engine/STATE_PARTICLE_DESC.hpp"

#include "Common/Tokenizer.hpp"
#include "game/engine/ParticleReaders.hpp"

namespace {

// "Both = value" for minimum and maximum alike, or "Min = value" then "Max = value".
template <class T, class R>
void ReadRange(common::Tokenizer& tokenizer, const std::wstring& key, T& minimum, T& maximum, R read)
{
    // Only the whole name matches, so StartVelMin does not pass for StartVel and falls through to
    // the pair below.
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

// Gives ReadParticleNumber the form ReadRange calls, filling a reference as ReadVector3 and
// ReadColorARGB do.
void ReadNumber(common::Tokenizer& tokenizer, float& number)
{
    number = ReadParticleNumber(tokenizer);
}

} // namespace

void STATE_PARTICLE_DESC::Parse(common::Tokenizer& tokenizer)
{
    // Needs no reset beforehand, since a parse that reaches the end has assigned every field.
    tokenizer.ExpectSymbol(L'{');
    tokenizer.Next();
    ExpectKeyword(tokenizer, L"TextureName");
    tokenizer.Expect(common::TOKEN_STRING);
    TextureName = tokenizer.GetString();
    tokenizer.Next();
    ExpectKeyword(tokenizer, L"BlendMode");
    BlendMode = ParseBlendMode(tokenizer);
    ExpectKeyword(tokenizer, L"MaxParticleCount");
    MaxParticleCount = ReadParticleCount(tokenizer, L"Maximum particle count");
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
    // A repeated or additional key after SizePerSec is refused here.
    tokenizer.ExpectSymbol(L'}');
    tokenizer.Next();
}
