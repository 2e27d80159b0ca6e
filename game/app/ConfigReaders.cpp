/*
 * Turns the texts of a configuration into typed values in the caller's variables. Each ReadConfig
 * function fetches its text by key with MustGetValue, and all but the string reader then pass it
 * to a parser from Common and report a text that does not fit through one shared helper that names
 * the key. Values made of several numbers are cut at their commas first.
 */
#include "game/app/ConfigReaders.hpp"

#include "Common/Config.hpp"
#include "Common/Error.hpp"
#include "Common/MathColor.hpp"
#include "Common/MathVector.hpp"
#include "Common/Strings.hpp"

namespace {

const wchar_t* const SOURCE = L"ConfigReaders";

[[noreturn]] void ThrowConversionError(const std::wstring& key)
{
    throw common::Error(L"Cannot read configuration data from path: \"" + key + L"\". Conversion error.",
                        std::wstring(), 0);
}

// Cuts the next comma-separated part off the text; false when no comma is left.
bool CutAtComma(std::wstring& rest, std::wstring& part)
{
    const std::size_t comma = rest.find(L',');
    // Without a comma both strings stay untouched, so the caller finds its last part in rest.
    if (comma == std::wstring::npos)
        return false;
    part = rest.substr(0, comma);
    rest.erase(0, comma + 1);
    return true;
}

} // namespace

void ReadConfigString(const common::Config& config, const std::wstring& key, std::wstring& out)
{
    out = config.MustGetValue(key);
}

void ReadConfigUnsigned(const common::Config& config, const std::wstring& key, std::uint32_t& out)
{
    std::uint32_t value = 0;
    // ParseUnsigned signals success with 0, while the other parsers used here return true, so the
    // test is reversed.
    if (common::ParseUnsigned(value, config.MustGetValue(key), 10) != 0)
        ThrowConversionError(key);
    out = value;
}

void ReadConfigFloat(const common::Config& config, const std::wstring& key, float& out)
{
    if (!common::ParseFloat(config.MustGetValue(key), out))
        ThrowConversionError(key);
}

void ReadConfigColor(const common::Config& config, const std::wstring& key, std::uint32_t& out)
{
    if (!common::ParseColor(config.MustGetValue(key), out))
        ThrowConversionError(key);
}

void ReadConfigBool(const common::Config& config, const std::wstring& key, bool& out)
{
    if (!common::ParseBool(config.MustGetValue(key), out))
        ThrowConversionError(key);
}

void ReadConfigRect(const common::Config& config, const std::wstring& key, common::RECTF& out)
{
    std::wstring rest = config.MustGetValue(key);
    std::wstring left, top, right;
    common::RECTF rect{};
    // For "10,20,30,40" the three cuts take 10, 20 and 30 and leave 40 in rest as the bottom edge.
    // The chain stops at the first failure, and the local rect keeps a half-read result out of the
    // destination.
    if (!CutAtComma(rest, left) || !CutAtComma(rest, top) || !CutAtComma(rest, right) ||
        !common::ParseFloat(left, rect.left) || !common::ParseFloat(top, rect.top) ||
        !common::ParseFloat(right, rect.right) || !common::ParseFloat(rest, rect.bottom))
        ThrowConversionError(key);
    out = rect;
}

void ReadConfigPair(const common::Config& config, const std::wstring& key, common::VEC2& out)
{
    std::wstring rest = config.MustGetValue(key);
    std::wstring x;
    common::VEC2 pair{};
    if (!CutAtComma(rest, x) || !common::ParseFloat(x, pair.x) || !common::ParseFloat(rest, pair.y))
        ThrowConversionError(key);
    out = pair;
}

float ParseFloatElement(const std::wstring& text)
{
    float value = 0.0f;
    // The element arrives without its key, so the error can name only the text itself.
    if (!common::ParseFloat(text, value))
        throw common::Error(L"String conversion error: " + text, SOURCE, __LINE__);
    return value;
}
