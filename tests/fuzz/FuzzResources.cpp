#include "tests/fuzz/FuzzResources.hpp"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "Common/Tokenizer.hpp"
#include "Common/UnicodeFile.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/QMesh.hpp"
#include "game/res/ResManager.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace fuzz {

namespace {

const wchar_t* const MESH_FILE = L"StandIn.qmsh";
const wchar_t* const TEXTURE_FILE = L"StandIn.tga";

// A 2 x 2 uncompressed 32-bit TGA.
const std::uint8_t TGA[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x28,
                            255, 255, 255, 255, 0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 128};

void WriteStandInFiles()
{
    std::ifstream in(TIDEWICK_SOURCE_DIR "/tests/fuzz-seeds/mesh/ExtraPoint.qmsh", std::ios::binary);
    const std::vector<char> mesh((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An absent or unreadable seed leaves the vector empty, so the setup stops here.
    if (mesh.empty())
        std::abort();
    WriteScratchFile("StandIn.qmsh", reinterpret_cast<const std::uint8_t*>(mesh.data()), mesh.size());
    WriteScratchFile("StandIn.tga", TGA, sizeof TGA);
}

} // namespace

std::wstring LoadGameDataSource(const std::wstring& name)
{
    std::wstring text;
    common::LoadUnicodeFile(TIDEWICK_SOURCE_DIR L"/data/" + name, text);
    return text;
}

void MakeStandInResources()
{
    // A manager that is already set, whoever made it, ends the call.
    if (res::g_ResManager != nullptr)
        return;
    UseScratchVfs();
    WriteStandInFiles();
    res::g_ResManager = new res::ResManager();
    // Every "<type> "<name>"" pair of the file whose type is a texture or a mesh.
    common::Tokenizer tokenizer(LoadGameDataSource(L"Resources.dat"), 0);
    tokenizer.Next();
    std::wstring type;
    while (tokenizer.GetKind() != common::TOKEN_END_OF_DATA) {
        if (tokenizer.GetKind() == common::TOKEN_IDENTIFIER) {
            // A type counts only for the token right after it: texture "A" "B" makes a resource
            // for A alone, because the type is cleared once used.
            type = tokenizer.GetString();
        } else if (tokenizer.GetKind() == common::TOKEN_STRING && !type.empty()) {
            const std::wstring& name = tokenizer.GetString();
            if (type == L"texture")
                new res::D3dTexture(name, L"", TEXTURE_FILE, true, 0, D3DFMT_UNKNOWN);
            else if (type == L"QMesh")
                new res::QMesh(name, L"", MESH_FILE);
            type.clear();
        } else {
            type.clear();
        }
        tokenizer.Next();
    }
}

} // namespace fuzz
