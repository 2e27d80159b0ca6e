// The contact-sheet tool run headless on generated meshes: one cell per mesh,
// a mesh with a skin texture drawn in its colours, one without in clay, the
// cell's background around them; a missing mesh fails the run.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// Runs the command through the shell with its output thrown away. Returns the exit code, or -1 if
// the command did not end by itself.
int RunCommand(const std::string& command)
{
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct PIXEL {
    int R, G, B;
};

class MeshSheetTest : public testing::Test {
protected:
    // Clears the folder before use as well, since an interrupted run may have left files. Only the
    // meshes are generated here; Textures stays empty, so a test decides which mesh gets a skin. A
    // failed assertion here keeps the test body from running.
    void SetUp() override
    {
        const char* root = std::getenv("TIDEWICK_TEST_TMP");
        m_Folder = std::filesystem::path(root != nullptr ? root : "/tmp") / "mesh-sheet";
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder / "Textures");
        ASSERT_EQ(RunCommand(std::string(MESHGEN_PATH) + " '" + (m_Folder / "Meshes").string() + "' Point Boulder"), 0);
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    std::filesystem::path m_Folder;
};

TEST_F(MeshSheetTest, DrawsEachMeshInItsCellWithItsTextureOrClay)
{
    std::vector<unsigned char> red(16 * 16 * 3);
    for (std::size_t i = 0; i < red.size(); i += 3)
        red[i] = 255;
    // The file is named after the mesh it belongs to; Boulder gets none and must come out in clay.
    // 48 is the row length in bytes, 16 * 3.
    ASSERT_NE(stbi_write_png((m_Folder / "Textures" / "Point.png").string().c_str(), 16, 16, 3, red.data(), 48), 0);

    const std::filesystem::path sheet = m_Folder / "sheet.png";
    ASSERT_EQ(RunCommand(std::string(MESH_SHEET_PATH) + " '" + m_Folder.string() + "' '" + sheet.string() +
                         "' Point Boulder"),
              0);
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(sheet.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    // Does no range check, which is why the pixels are read only after the size has been confirmed
    // below. Those size checks do not abort, so the picture is still freed.
    auto at = [&](int x, int y) {
        const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
        return PIXEL{p[0], p[1], p[2]};
    };
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 200);
    if (width == 400 && height == 200) {
        // The sheet is two cells of 200 x 200 side by side. x = 100 and x = 300 are their middles,
        // and 4, 4 is a corner the mesh does not reach.
        const PIXEL point = at(100, 90), boulder = at(300, 90), corner = at(4, 4);
        EXPECT_GT(point.R, 90);
        // Shading changes how bright the red is, so the channels are compared with each other and
        // not with fixed values.
        EXPECT_LT(point.G, point.R / 3);
        EXPECT_LT(point.B, point.R / 3);
        EXPECT_GT(boulder.R, 90);
        EXPECT_GT(boulder.G, boulder.R / 2);
        EXPECT_LT(corner.R, 60);
        EXPECT_GT(corner.B, corner.R);
    }
    stbi_image_free(pixels);
}

TEST_F(MeshSheetTest, FailsOnAMeshThatIsNotThere)
{
    // Point exists and Kraken does not: one missing name must fail the whole run and leave no
    // sheet behind.
    EXPECT_EQ(RunCommand(std::string(MESH_SHEET_PATH) + " '" + m_Folder.string() + "' '" +
                         (m_Folder / "x.png").string() + "' Point Kraken"),
              1);
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "x.png"));
}

} // namespace
