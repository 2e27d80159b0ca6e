// The generator program as the build runs it: two runs write the same bytes,
// every file loads as a mesh resource, and an unknown name fails the run.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/vfs/VFS_Dir.hpp"
#include "game/vfs/VfsOperations.hpp"
#include "tests/game/res/MeshTestSupport.hpp"

namespace {

// Runs the generator as a child process into folders under the fixture's scratch folder, then
// checks the results by exit code, by bytes on disk and by loading them as game resources.
// MESH_NAMES, a comma-separated list fixed at build time, is split here and drives the loops of
// the first two tests. The generator is given host paths, while the mesh loader takes
// Windows-style paths to the same files.
std::vector<std::string> MeshNames()
{
    std::vector<std::string> names;
    std::stringstream list(MESH_NAMES);
    for (std::string name; std::getline(list, name, ',');)
        names.push_back(name);
    return names;
}

// The folder is quoted for the shell but the names are not, so "Hero Point" arrives as two
// arguments and the default passes the folder alone. Returns the program's exit code, or -1 when
// it did not exit normally.
int RunMeshgen(const std::filesystem::path& folder, const std::string& names = "")
{
    const std::string command = std::string(MESHGEN_PATH) + " '" + folder.string() + "' " + names + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MeshFilesTest : public meshtest::MeshFixture {};

TEST_F(MeshFilesTest, TwoRunsWriteTheSameBytesAndEveryFileLoads)
{
    const std::filesystem::path first = m_Scratch.Host() / "first", second = m_Scratch.Host() / "second";
    ASSERT_EQ(RunMeshgen(first), 0);
    ASSERT_EQ(RunMeshgen(second), 0);
    for (const std::string& name : MeshNames()) {
        const std::string file = name + ".qmsh";
        const std::string bytes = win32test::ReadHostFile(first / file);
        ASSERT_FALSE(bytes.empty()) << file;
        EXPECT_EQ(bytes, win32test::ReadHostFile(second / file)) << file;

        const std::wstring path = m_Scratch.Win(L"first\\" + std::wstring(file.begin(), file.end()));
        res::QMesh* mesh = new res::QMesh(std::wstring(name.begin(), name.end()), L"", path);
        ASSERT_NO_THROW(mesh->Load()) << file;
        EXPECT_EQ(mesh->GetSubsets().size(), 1u) << file;
        if (mesh->GetHeader().IsSkinned()) {
            ASSERT_FALSE(mesh->GetAnimations().empty()) << file;
            const float duration = mesh->GetAnimation(0).Duration;
            EXPECT_NE(mesh->GetSkinnedVertices(0.001f, 0, duration * 0.5f, res::QMESH_NO_ANIMATION, 0.0f, 0.0f),
                      nullptr)
                << file;
        }
    }
    // The loop has found a file for each name, so an equal count also rules out stray extra files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(first), std::filesystem::directory_iterator()),
              static_cast<std::ptrdiff_t>(MeshNames().size()));
}

TEST_F(MeshFilesTest, ResourceDefinitionsFindEveryMeshInTheGameData)
{
    const std::filesystem::path data = m_Scratch.Host() / "GameData";
    ASSERT_EQ(RunMeshgen(data / "Meshes"), 0);
    std::wstring definitions;
    for (const std::string& name : MeshNames()) {
        const std::wstring wide(name.begin(), name.end());
        // Four backslashes in the source leave two in the definition text, as in
        // "Meshes\\Hero.qmsh".
        definitions += L"QMesh \"Msh_" + wide + L"\" \"Meshes\\\\" + wide + L".qmsh\";\n";
    }
    // The definitions hold paths relative to GameData, so the file system is rooted there before
    // they are read.
    g_Vfs = new VFS_Dir(data.wstring());
    res::QMesh::RegisterResourceType();
    EXPECT_NO_THROW(res::g_ResManager->ReadResources(definitions, L""));
    for (const std::string& name : MeshNames()) {
        res::IResource* mesh = res::g_ResManager->GetResource(L"Msh_" + std::wstring(name.begin(), name.end()));
        EXPECT_NE(mesh, nullptr) << name;
        // A missing mesh is reported and skipped, so the loop goes on and the clean-up of g_Vfs
        // below is still reached.
        if (mesh != nullptr) {
            EXPECT_NO_THROW(mesh->Load()) << name;
        }
    }
    delete g_Vfs;
    g_Vfs = nullptr;
}

TEST_F(MeshFilesTest, WritesOnlyTheNamedMeshesAndFailsOnAnUnknownOne)
{
    const std::filesystem::path folder = m_Scratch.Host() / "some";
    ASSERT_EQ(RunMeshgen(folder, "Hero Point"), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "Hero.qmsh"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Point.qmsh"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Crab.qmsh"));
    // One unknown name fails the run even beside a known one.
    EXPECT_EQ(RunMeshgen(m_Scratch.Host() / "none", "Hero Kraken"), 1);
}

} // namespace
