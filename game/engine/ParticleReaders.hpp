// The values of the particle descriptions: numbers, vectors and colours, each
// read from the token it starts on and moving past its last token.
#pragma once

#include <cstdint>
#include <string>

#include "Common/MathTypes.hpp"

namespace common {
class Tokenizer;
} // namespace common

// Particle numbers stay this close to zero, so a description's terms, summed and
// multiplied over a phase or a life, stay finite.
constexpr float PARTICLE_NUMBER_LIMIT = 1.0e9f;

// The current token must be the identifier name; moves past it and the "=".
void ExpectKeyword(common::Tokenizer& tokenizer, const std::wstring& name);
// A number token read as float, refused beyond PARTICLE_NUMBER_LIMIT; does not move.
float GetParticleNumber(const common::Tokenizer& tokenizer);
float ReadParticleNumber(common::Tokenizer& tokenizer);
// A count of particles named by what ("Particle count"): above zero, and no more
// than the shared particle buffer holds, since all particles of a system are
// one append to it.
std::uint32_t ReadParticleCount(common::Tokenizer& tokenizer, const std::wstring& what);
// x, y, z separated by ",".
void ReadVector3(common::Tokenizer& tokenizer, common::VEC3& vector);
// alpha, red, green, blue separated by ",".
void ReadColorARGB(common::Tokenizer& tokenizer, common::COLORF& color);
