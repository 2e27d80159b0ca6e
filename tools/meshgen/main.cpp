// meshgen <folder> [names...]: writes every mesh of the catalog, or only the
// named ones, as "<folder>/<Name>.qmsh".
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Common/Error.hpp"
#include "tools/meshgen/MeshCatalog.hpp"
#include "tools/meshgen/QMeshWriter.hpp"

namespace {

// The generator's messages are plain ASCII.
std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t ch : text)
        out.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    return out;
}

// The mesh is built and serialised in full before the target is opened, so an exception from the
// recipe or the writer leaves an existing file of that name as it was.
void WriteMesh(const meshgen::MESH_RECIPE& recipe, const std::filesystem::path& folder)
{
    const std::vector<unsigned char> bytes = meshgen::QMeshWriter::Write(recipe.Make());
    const std::filesystem::path path = folder / (recipe.Name + ".qmsh");
    // Opening truncates, so a second run into the same folder replaces the earlier meshes.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: meshgen <folder> [names...]\n", stderr);
        // Exit codes: 2 for a wrong call, 1 for a failure reported below, 0 when every requested
        // mesh was written.
        return 2;
    }
    // Declared outside the try so that the handlers can name the mesh being worked on; it is still
    // empty if creating the folder fails.
    std::string current;
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        const std::vector<meshgen::MESH_RECIPE>& catalog = meshgen::MeshCatalog();
        if (argc == 2) {
            for (const meshgen::MESH_RECIPE& recipe : catalog) {
                current = recipe.Name;
                WriteMesh(recipe, folder);
            }
            return 0;
        }
        for (int i = 2; i < argc; ++i) {
            current = argv[i];
            // Names are matched exactly and looked up one at a time, so the meshes named before an
            // unknown one are already written when the error is thrown. Were two recipes to share
            // a name, the later one would win, as the loop does not stop at a match.
            const meshgen::MESH_RECIPE* found = nullptr;
            for (const meshgen::MESH_RECIPE& recipe : catalog)
                if (recipe.Name == argv[i])
                    found = &recipe;
            if (found == nullptr)
                throw std::runtime_error("no mesh is called " + current);
            WriteMesh(*found, folder);
        }
        return 0;
    } catch (const common::Error& error) {
        std::fprintf(stderr, "meshgen: %s: %s\n", current.c_str(), Narrow(error.GetText(L"", L"; ")).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "meshgen: %s: %s\n", current.c_str(), error.what());
    }
    return 1;
}
