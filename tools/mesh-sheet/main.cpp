// mesh-sheet <GameData folder> <picture.png> <names...>: renders the named
// meshes ("Meshes/<Name>.qmsh", skinned with "Textures/<Name>.png" when it
// exists) into one contact-sheet picture.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "Common/Error.hpp"
#include "tools/mesh-sheet/MeshSheet.hpp"

// Turns the command line into one picture: the first two arguments give the data folder and the
// output file, and each later one fills the next cell in order. Save runs once after the last
// Draw, so a mesh that fails to load leaves no new picture. The exit code is 0 on success, 2 on
// bad usage and 1 on an exception.
int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fputs("usage: mesh-sheet <GameData folder> <picture.png> <names...>\n", stderr);
        return 2;
    }
    try {
        const std::filesystem::path data = argv[1];
        const unsigned count = static_cast<unsigned>(argc - 3);
        // Near-square grid: 5 names give ceil(2.24) = 3 columns and (5 + 2) / 3 = 2 rows. The argc
        // check keeps count at 1 or more, so columns is never zero.
        const unsigned columns = static_cast<unsigned>(std::ceil(std::sqrt(static_cast<double>(count))));
        const unsigned rows = (count + columns - 1) / columns;
        meshsheet::MeshSheet sheet(columns, rows, 200);
        for (unsigned i = 0; i < count; ++i) {
            const std::string name = argv[3 + i];
            sheet.Draw(i, name, data / "Meshes" / (name + ".qmsh"), data / "Textures" / (name + ".png"));
        }
        sheet.Save(argv[2]);
        return 0;
    } catch (const common::Error& error) {
        std::string text;
        for (wchar_t ch : error.GetText(L"", L"; "))
            text.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
        std::fprintf(stderr, "mesh-sheet: %s\n", text.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mesh-sheet: %s\n", error.what());
    }
    return 1;
}
