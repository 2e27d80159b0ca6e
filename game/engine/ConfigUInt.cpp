/*
 * Keeps unsigned settings as decimal text in a configuration tree; a failed read is told by the
 * return value, a failed write by an exception.
 */
#include "game/engine/ConfigUInt.hpp"

#include "Common/Config.hpp"
#include "Common/Error.hpp"
#include "Common/Strings.hpp"

bool GetConfigUInt(const common::Config& config, const std::wstring& path, std::uint32_t& value)
{
    const auto* item = dynamic_cast<const common::Value*>(config.FindItem(path));
    if (item == nullptr)
        return false;
    // Parsed into a local first, so a default the caller put into value survives text that does
    // not parse.
    std::uint32_t parsed = 0;
    if (common::ParseUnsigned(parsed, item->GetText(), 10) != 0)
        return false;
    value = parsed;
    return true;
}

void SetConfigUInt(common::Config& config, const std::wstring& path, std::uint32_t value)
{
    std::wstring text;
    common::ToString(text, value, 10);
    if (!config.SetValue(path, text, common::Config::SET_CREATE_PATH))
        throw common::Error(L"Cannot write configuration data to path: " + path, L"ConfigUInt", __LINE__);
}
