// texgen <folder> <file>...: paints the named textures of the catalogue into
// the folder ("Hero.png", "EnvCube.dds").
#include <cstdio>
#include <filesystem>
#include <string>

#include "Common/Error.hpp"
#include "tools/assetlib/ImageFiles.hpp"
#include "tools/texgen/TextureCatalog.hpp"

namespace {

// Linear search by exact, case-sensitive name; the first match wins. The pointer stays valid until
// exit because the catalogue is a static, constant vector.
const texgen::TEXTURE_RECIPE* Find(const std::string& fileName)
{
    for (const texgen::TEXTURE_RECIPE& recipe : texgen::TextureCatalog())
        if (recipe.FileName == fileName)
            return &recipe;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: texgen <folder> <file>...\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        std::filesystem::create_directories(folder);
        for (int i = 2; i < argc; ++i) {
            const texgen::TEXTURE_RECIPE* recipe = Find(argv[i]);
            // An unknown name ends the run at once, but textures named before it are already
            // written.
            if (recipe == nullptr) {
                std::fprintf(stderr, "texgen: no texture named %s\n", argv[i]);
                return 2;
            }
            const std::uint32_t seed = texgen::NameSeed(recipe->FileName);
            const std::filesystem::path path = folder / recipe->FileName;
            // A filled PaintCube decides first, so a cube recipe needs no Paint. Otherwise the
            // extension picks the writer, and whatever isn't exactly ".dds" becomes a PNG.
            if (recipe->PaintCube)
                assetlib::WriteCubeDds(recipe->PaintCube(), seed, path);
            else if (path.extension() == ".dds")
                assetlib::WriteDds(recipe->Paint(), seed, path);
            else
                assetlib::WritePng(recipe->Paint(), seed, path);
        }
    } catch (const common::Error& error) {
        // Exit code 1 means that painting or writing failed; 2 is kept for bad usage and unknown
        // names.
        for (const std::wstring& line : error.GetLines())
            std::fprintf(stderr, "texgen: %ls\n", line.c_str());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "texgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
