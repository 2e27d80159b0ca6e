// The screenshot tool run headless on the built game for one shot: the main
// menu, reached through the intro and a typed profile, as a 1024 x 768 PNG
// that shows more than one colour; a shot it does not know fails the run
// without a picture.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "tests/tools/GeneratorRun.hpp"

namespace {

class GameShotsTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* root = std::getenv("TIDEWICK_TEST_TMP");
        m_Folder = std::filesystem::path(root != nullptr ? root : "/tmp") / "game-shots";
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder / "out");
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    int Run(const std::string& shot)
    {
        return tooltest::RunTool(GAME_SHOTS_PATH, {TIDEWICK_PROGRAM_DIR, (m_Folder / "work").string(),
                                                   (m_Folder / "out").string(), "--only", shot});
    }

    std::filesystem::path m_Folder;
};

TEST_F(GameShotsTest, TakesTheMenuShotAtTheGamesSize)
{
    ASSERT_EQ(Run("menu"), 0);
    const std::filesystem::path shot = m_Folder / "out" / "shot-menu.png";
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    std::set<unsigned> colours;
    for (int i = 0; i < width * height; i += 97) {
        const unsigned char* p = pixels + static_cast<std::size_t>(i) * 3;
        colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
    EXPECT_GT(colours.size(), 50u) << "the background, the buttons and their captions";
    stbi_image_free(pixels);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Folder / "out"), {}), 1);
}

TEST_F(GameShotsTest, FailsOnAShotItDoesNotKnow)
{
    EXPECT_EQ(Run("credits"), 2);
    EXPECT_TRUE(std::filesystem::is_empty(m_Folder / "out"));
}

} // namespace
