/*
 * Sums up a level for the menus from two files: the map text is only searched for points, while
 * the level file is read token by token in its fixed order. FormatLevelDescription puts the
 * figures into a localized text and turns a common::Error into a short message, so a faulty level
 * does not stop its caller.
 */
#include "game/gameplay/LEVEL_DESC.hpp"

#include <algorithm>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/Log.hpp"
#include "Common/Tokenizer.hpp"
#include "game/app/I18n.hpp"
#include "game/gameplay/FormatTime.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/res/DefinitionReader.hpp"
#include "game/vfs/VfsOperations.hpp"

namespace {

// The tokenizer must stand on the key; it ends on the token after the number, ready for the next
// key.
std::uint32_t ReadValue(common::Tokenizer& tokenizer, const wchar_t* key)
{
    tokenizer.ExpectIdentifier(key);
    tokenizer.Next();
    res::ReadSymbol(tokenizer, L'=');
    return res::ReadUnsigned(tokenizer);
}

void ReadBlockStart(common::Tokenizer& tokenizer, const wchar_t* key)
{
    tokenizer.ExpectIdentifier(key);
    tokenizer.Next();
    res::ReadSymbol(tokenizer, L'{');
}

} // namespace

LEVEL_DESC ReadLevelDescription(std::uint32_t titleset, std::uint32_t level)
{
    LEVEL_DESC desc;
    const std::wstring map = VFS_ReadWholeFile(g_Vfs, GameplayScreen_pimpl::GetMapFileName(titleset, level));
    desc.Points = static_cast<std::uint32_t>(std::count(map.begin(), map.end(), L'.'));

    common::Tokenizer tokenizer(VFS_ReadWholeFile(g_Vfs, GameplayScreen_pimpl::GetLevelFileName(titleset, level)), 0);
    tokenizer.Next();
    desc.Width = ReadValue(tokenizer, L"Width");
    desc.Height = ReadValue(tokenizer, L"Height");
    desc.Time = ReadValue(tokenizer, L"Time");
    // The menus show no items; only the end of the list matters. A list left
    // open fails at the end of the text.
    ReadBlockStart(tokenizer, L"Items");
    while (!tokenizer.IsSymbol(L'}')) {
        // The current token is not the brace, so ExpectSymbol throws here; without this test the
        // loop would have no end.
        if (tokenizer.GetKind() == common::TOKEN_END_OF_DATA)
            tokenizer.ExpectSymbol(L'}');
        tokenizer.Next();
    }
    tokenizer.Next();
    ReadBlockStart(tokenizer, L"Enemies");
    // Each string is one enemy, so repeated names count: "A" "A" "B" gives 3.
    while (!tokenizer.IsSymbol(L'}')) {
        res::ReadString(tokenizer);
        ++desc.Enemies;
    }
    return desc;
}

std::wstring FormatLevelDescription(std::uint32_t titleset, std::uint32_t level)
{
    try {
        const LEVEL_DESC desc = ReadLevelDescription(titleset, level);
        // 125 seconds become "2:05".
        const std::wstring time = FormatTime(desc.Time);
        // The values fill the format's placeholders in this order, which a translation has to
        // keep.
        return (common::Formatter(I18n::Instance().MustGet(L"LevelDescFormat")) % desc.Width % desc.Height %
                desc.Points % desc.Enemies % time)
            .str();
    } catch (const common::Error& e) {
        LogError(e);
        return L"ERROR (check log)";
    }
}
