/*
 * Turns a level's text map into a grid of cells and lists of items, obstacles and teleports. Parse
 * goes over the text once, checking line lengths and characters while it fills the cells, and then
 * tests what only the whole map can show: a hero start, a teleport pair with exits, and at least
 * one point. The first fault throws through Fail, and Load adds the file name to it.
 */
#include "game/gameplay/MAP_DESC.hpp"

#include <cstdlib>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "game/gameplay/ItemType.hpp"
#include "game/gameplay/LEVEL_DESC.hpp"
#include "game/vfs/VfsOperations.hpp"

namespace {

const wchar_t* const SOURCE = L"MAP_DESC";

[[noreturn]] void Fail(const std::wstring& message, int line)
{
    throw common::Error(message, SOURCE, line);
}

} // namespace

// The coordinates are signed so that the neighbour left of column 0 arrives as -1. The range tests
// must come first, because GetCell checks nothing itself.
bool MAP_DESC::IsFree(std::int64_t x, std::int64_t y) const
{
    return x >= 0 && y >= 0 && x < Width && y < Height && !GetCell(static_cast<std::uint32_t>(x),
                                                                   static_cast<std::uint32_t>(y)).Blocked;
}

void MAP_DESC::Parse(const std::wstring& text, std::uint32_t width, std::uint32_t height,
                     const std::wstring& obstacleCharacters)
{
    // Tested before the reset below, so a bad size leaves the previous map as it was. It also
    // keeps the line length from wrapping at width 0.
    if (width == 0 || height == 0 || width > MAX_MAP_SIZE || height > MAX_MAP_SIZE)
        Fail((common::Formatter(L"Invalid map size # x #: each side must be from 1 to 128.") % width % height).str(),
             __LINE__);
    *this = MAP_DESC();
    Width = width;
    Height = height;
    Cells.assign(static_cast<std::size_t>(width) * height, MAP_DESC_CELL());
    bool startFound = false;
    // Width 5 gives 9 characters: 5 cells and the 4 spaces between them.
    const std::size_t lineLength = 2 * static_cast<std::size_t>(width) - 1;

    std::size_t pos = 0;
    for (std::uint32_t r = 0; r < height; ++r) {
        // With height 10 the first line is y 9 and the last is y 0.
        const std::uint32_t y = height - 1 - r;
        // A missing line reads as an empty one.
        const std::size_t begin = pos < text.size() ? pos : text.size();
        // pos moves past the line break while end stays on it; a last line without a break runs to
        // the end of the text.
        std::size_t end = text.find(L'\n', begin);
        pos = end == std::wstring::npos ? text.size() : end + 1;
        if (end == std::wstring::npos)
            end = text.size();
        // Without this, a text with Windows line endings would fail the length test by one
        // character.
        if (end > begin && text[end - 1] == L'\r')
            --end;
        // This test keeps the indexing below inside the line: at width 5 the last cell is read at
        // begin + 8.
        if (end - begin != lineLength)
            Fail((common::Formatter(L"Invalid length of line #") % (r + 1)).str(), __LINE__);

        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t at = begin + 2 * static_cast<std::size_t>(x);
            // The last cell has no separator; behind it stands the line break or the end of the
            // text.
            if (x + 1 < width && text[at + 1] != L' ')
                Fail((common::Formatter(L"Invalid character in line #. Expected space.") % (r + 1)).str(), __LINE__);
            const wchar_t c = text[at];
            MAP_DESC_CELL& cell = Cells[static_cast<std::size_t>(y) * width + x];
            cell.Character = c;
            switch (c) {
            // A point is recorded in the cell, in Items and in PointsTotal; an attack is not
            // counted, so a map with attacks alone fails at the end.
            case L'.':
                cell.Item = ITEM_POINT;
                Items.push_back({x, y, ITEM_POINT});
                ++PointsTotal;
                break;
            case L'*':
                cell.Item = ITEM_ATTACK;
                Items.push_back({x, y, ITEM_ATTACK});
                break;
            case L' ':
                break;
            case L'#':
                cell.Blocked = true;
                break;
            case L'S':
                HeroStartX = x;
                HeroStartY = y;
                startFound = true;
                break;
            case L'@':
                if (Teleports.size() == 2)
                    Fail(L"Too many teleports on the map.", __LINE__);
                // The exit has to wait until the rows below this one have been read.
                Teleports.push_back({x, y, DIRECTION_NONE});
                break;
            // The fixed characters are matched first, so listing one of them as an obstacle
            // character has no effect.
            default:
                if (obstacleCharacters.find(c) == std::wstring::npos)
                    Fail((common::Formatter(L"Invalid cell # in line #") % (x + 1) % (r + 1)).str(), __LINE__);
                cell.Blocked = true;
                Obstacles.push_back({x, y, static_cast<std::uint32_t>(c)});
                break;
            }
        }
    }

    if (!startFound)
        Fail(L"Hero start position ('S') not found on map.", __LINE__);
    if (Teleports.size() == 1)
        Fail(L"Only one teleport on the map.", __LINE__);
    if (Teleports.size() == 2) {
        const MAP_DESC_TELEPORT& a = Teleports[0];
        const MAP_DESC_TELEPORT& b = Teleports[1];
        // Each could exit into the other, and the hero would pass between them for ever.
        if (std::abs(static_cast<long>(a.X) - static_cast<long>(b.X)) +
                std::abs(static_cast<long>(a.Y) - static_cast<long>(b.Y)) ==
            1)
            Fail((common::Formatter(L"Teleports next to each other: cell # in line # and cell # in line #.") %
                  (a.X + 1) % (height - a.Y) % (b.X + 1) % (height - b.Y))
                     .str(),
                 __LINE__);
        for (std::size_t i = 0; i < 2; ++i) {
            MAP_DESC_TELEPORT& t = Teleports[i];
            t.Exit = FirstFreeDirection([&](Direction d) {
                return IsFree(static_cast<std::int64_t>(t.X) + DirectionDX(d),
                              static_cast<std::int64_t>(t.Y) + DirectionDZ(d));
            });
            // A teleport shut in by blocked cells or the map's edge on all four sides would leave
            // no way out.
            if (t.Exit == DIRECTION_NONE)
                Fail(i == 0 ? L"No exit from teleport 1." : L"No exit from teleport 2.", __LINE__);
        }
    }
    if (PointsTotal == 0)
        Fail(L"There are no basic points on the map.", __LINE__);
}

void MAP_DESC::Load(const std::wstring& fileName, std::uint32_t width, std::uint32_t height,
                    const std::wstring& obstacleCharacters)
{
    try {
        // Reading is inside the try as well, so a file that cannot be read is also named in the
        // error.
        Parse(VFS_ReadWholeFile(g_Vfs, fileName), width, height, obstacleCharacters);
    } catch (common::Error& e) {
        e.AddLine(L"Error loading map from file: " + fileName, SOURCE, __LINE__);
        throw;
    }
}
