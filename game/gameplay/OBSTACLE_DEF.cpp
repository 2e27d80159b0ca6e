/*
 * Reads one obstacle definition from a token stream and keeps the meshes it names locked for as
 * long as the definition lives. The constructor takes the keys in a fixed order, turns the mesh
 * weights into a cumulative table and locks the meshes as its last step. PickMesh later draws from
 * that table with the shared generator. MeshNames, Meshes and MeshProbabilities run in parallel:
 * index i means the same mesh in all three.
 */
#include "game/gameplay/OBSTACLE_DEF.hpp"

#include <numbers>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/Log.hpp"
#include "Common/Random.hpp"
#include "Common/Tokenizer.hpp"
#include "game/engine/MATERIAL_DESC.hpp"
#include "game/engine/ParticleDescCollection.hpp"
#include "game/res/DefinitionReader.hpp"
#include "game/res/QMesh.hpp"
#include "game/res/ResManager.hpp"

namespace {

const wchar_t* const SOURCE = L"OBSTACLE_DEF";

float ReadNumber(common::Tokenizer& tokenizer)
{
    tokenizer.ExpectEither(common::TOKEN_INTEGER, common::TOKEN_FLOAT);
    const float value = tokenizer.GetFloat();
    tokenizer.Next();
    return value;
}

// The key, when it stands there, and its "=".
bool ReadOptionalKey(common::Tokenizer& tokenizer, const wchar_t* key)
{
    if (!res::ReadKeyword(tokenizer, key))
        return false;
    res::ReadSymbol(tokenizer, L'=');
    return true;
}

// "Random", or degrees with an optional "AllowFlip".
void ReadAngle(common::Tokenizer& tokenizer, bool& random, float& angle, bool& mayFlip)
{
    if (res::ReadKeyword(tokenizer, L"Random")) {
        random = true;
        // The angle and the flip keep their defaults here; an "AllowFlip" after "Random" is not
        // taken and stays for the next read.
        return;
    }
    // Degrees become radians: 90 gives 90 * pi / 180, about 1.571.
    angle = ReadNumber(tokenizer) * std::numbers::pi_v<float> / 180.0f;
    mayFlip = res::ReadKeyword(tokenizer, L"AllowFlip");
}

} // namespace

OBSTACLE_DEF::OBSTACLE_DEF(wchar_t character, common::Tokenizer& tokenizer) : Character(character)
{
    res::ReadSymbol(tokenizer, L'{');
    tokenizer.ExpectIdentifier(L"Angle");
    tokenizer.Next();
    res::ReadSymbol(tokenizer, L'=');
    ReadAngle(tokenizer, YawRandom, Yaw, YawMayFlip);
    if (ReadOptionalKey(tokenizer, L"AngleX"))
        ReadAngle(tokenizer, TiltRandom, Tilt, TiltMayFlip);
    if (ReadOptionalKey(tokenizer, L"Size"))
        Size = ReadNumber(tokenizer);
    if (ReadOptionalKey(tokenizer, L"BaseY")) {
        // One value sets both ends, so the range has no width and a placement gets exactly this
        // height.
        BaseYMin = BaseYMax = ReadNumber(tokenizer);
    } else if (ReadOptionalKey(tokenizer, L"BaseY_Min")) {
        BaseYMin = ReadNumber(tokenizer);
        tokenizer.ExpectIdentifier(L"BaseY_Max");
        tokenizer.Next();
        res::ReadSymbol(tokenizer, L'=');
        BaseYMax = ReadNumber(tokenizer);
    }

    std::vector<float> weights;
    while (ReadOptionalKey(tokenizer, L"Mesh")) {
        MeshNames.push_back(res::ReadString(tokenizer));
        // Without a "Probability" a mesh weighs 1, so unweighted meshes are equally likely.
        weights.push_back(static_cast<float>(res::ReadOptionalUnsigned(tokenizer, L"Probability", 1)));
    }
    if (MeshNames.empty())
        throw common::Error(L"No meshes defined for obstacle.", SOURCE, __LINE__);

    RandomMaterial = res::ReadKeyword(tokenizer, L"RandomMaterial");
    while (ReadOptionalKey(tokenizer, L"Material"))
        Materials.push_back(std::make_unique<Material>(MATERIAL_DESC(tokenizer)));
    if (Materials.empty()) {
        // A placement would have no material to draw one from.
        if (RandomMaterial)
            tokenizer.ThrowError(L"RandomMaterial needs at least one Material.");
        if (g_Log != nullptr)
            g_Log->Write(common::LOG_ERROR, std::wstring(L"No materials in obstacle: ") + Character);
    }

    if (ReadOptionalKey(tokenizer, L"Particles")) {
        const std::wstring name = res::ReadString(tokenizer);
        // An unknown name is logged but not fatal: the pointer stays null and placements go
        // without an effect.
        Particles = g_ParticleDescs != nullptr ? g_ParticleDescs->Find(name) : nullptr;
        if (Particles == nullptr && g_Log != nullptr)
            g_Log->Write(common::LOG_ERROR,
                         (common::Formatter(L"OBSTACLE_DEF::OBSTACLE_DEF: Particle def not found: \"#\"") % name).str());
    }
    res::ReadSymbol(tokenizer, L'}');

    float sum = 0.0f;
    for (const float weight : weights)
        sum += weight;
    // Single weights may be zero, but with all of them zero the division below would be 0 / 0.
    if (sum == 0.0f)
        throw common::Error(L"Zero mesh probability sum.", SOURCE, __LINE__);
    float cumulative = 0.0f;
    // Weights 1 and 3 have the sum 4 and give the table 0.25, 1.0.
    for (const float weight : weights) {
        cumulative += weight / sum;
        MeshProbabilities.push_back(cumulative);
    }
    // Rounding can leave the last sum a little under 1; pinning it lets every draw below 1 find an
    // entry.
    MeshProbabilities.back() = 1.0f;

    // Comes last because a constructor that throws runs no destructor, and locks taken before such
    // a throw would stay.
    LockMeshes();
}

OBSTACLE_DEF::~OBSTACLE_DEF()
{
    UnlockMeshes();
}

res::QMesh* OBSTACLE_DEF::PickMesh() const
{
    const float r = common::Random();
    // With the table 0.25, 1.0 a draw of 0.1 picks mesh 0, while 0.25 already picks mesh 1, as the
    // entry must be greater than the draw.
    for (std::size_t i = 0; i < Meshes.size(); ++i)
        if (MeshProbabilities[i] > r)
            return Meshes[i];
    return Meshes.back();
}

void OBSTACLE_DEF::LockMeshes()
{
    try {
        for (const std::wstring& name : MeshNames) {
            res::QMesh* mesh = res::g_ResManager->MustGetResourceEx<res::QMesh>(name);
            mesh->Lock();
            Meshes.push_back(mesh);
        }
    } catch (...) {
        // Releases the meshes locked before the name that failed, since the destructor will not
        // run.
        UnlockMeshes();
        throw;
    }
}

void OBSTACLE_DEF::UnlockMeshes()
{
    for (res::QMesh* mesh : Meshes)
        mesh->Unlock();
    // Emptied so that a second call finds nothing to unlock twice.
    Meshes.clear();
}
