/*
 * A path is resolved one part at a time: FindItem and SetValue handle the part before the first
 * '/' in their own map and hand the rest to the nested Config. They report failure by null or
 * false, which the Must methods turn into an Error naming the path. Text conversion is left to
 * ConfigReader and ConfigWriter, whose errors gain a line of context here before they travel on.
 */
#include "Common/Config.hpp"

#include "Common/ConfigReader.hpp"
#include "Common/ConfigWriter.hpp"
#include "Common/Error.hpp"

namespace common {

namespace {

const wchar_t* const SOURCE_NAME = L"Config";
// Error reports name these lines whatever the layout of this file.
constexpr int READ_LINE = 220;
constexpr int WRITE_LINE = 269;

} // namespace

void Config::ReadFromString(const std::wstring& text)
{
    // AddItem refuses names already taken, so entries left from before would make the reader fail
    // on them.
    Clear();
    try {
        ConfigReader reader(text);
        reader.Read(*this);
    } catch (Error& error) {
        error.AddLine(L"Cannot read configuration from tstring.", SOURCE_NAME, READ_LINE);
        throw;
    }
}

void Config::WriteToString(std::wstring& out) const
{
    try {
        // The assignment happens only after the writer has finished, so a failure leaves out as it
        // was.
        out = ConfigWriter::WriteToString(*this);
    } catch (Error& error) {
        error.AddLine(L"Cannot write configuration to tstring.", SOURCE_NAME, WRITE_LINE);
        throw;
    }
}

Item* Config::FindItem(const std::wstring& path) const
{
    const std::size_t slash = path.find(L'/');
    // Without a slash the substr takes the whole path. For "a/b/c" this looks up "a" and the
    // nested level gets "b/c".
    const auto it = m_Items.find(path.substr(0, slash));
    if (it == m_Items.end())
        return nullptr;
    if (slash == std::wstring::npos)
        return it->second.get();
    const auto* sub = dynamic_cast<const Config*>(it->second.get());
    return sub != nullptr ? sub->FindItem(path.substr(slash + 1)) : nullptr;
}

Item& Config::MustFindItem(const std::wstring& path) const
{
    Item* item = FindItem(path);
    if (item == nullptr)
        throw Error(L"Cannot find element with path: " + path, std::wstring(), 0);
    return *item;
}

const std::wstring& Config::MustGetValue(const std::wstring& path) const
{
    // The cast gives null both for a missing entry and for a List or Config, so the two cases
    // share one error.
    const auto* value = dynamic_cast<const Value*>(FindItem(path));
    if (value == nullptr)
        throw Error(L"Cannot read element data from path: " + path, std::wstring(), 0);
    return value->GetText();
}

bool Config::SetValue(const std::wstring& path, const std::wstring& text, unsigned flags)
{
    const std::size_t slash = path.find(L'/');
    const std::wstring name = path.substr(0, slash);
    const auto it = m_Items.find(name);

    if (slash == std::wstring::npos) {
        if (it == m_Items.end()) {
            if ((flags & SET_NO_CREATE) != 0)
                return false;
            m_Items.emplace(name, SharedPtr<Item>(new Value(text)));
            return true;
        }
        if ((flags & SET_NO_REPLACE) != 0)
            return false;
        // Only a Value is overwritten; a List or nested Config under this name stays untouched.
        auto* value = dynamic_cast<Value*>(it->second.get());
        if (value == nullptr)
            return false;
        value->SetText(text);
        return true;
    }

    Config* sub = nullptr;
    if (it == m_Items.end()) {
        // SET_CREATE_PATH concerns the intermediate levels alone; SET_NO_CREATE and SET_NO_REPLACE
        // are tested at the last part of the path.
        if ((flags & SET_CREATE_PATH) == 0)
            return false;
        // Stays in the tree even when the rest of the path fails.
        sub = new Config();
        m_Items.emplace(name, SharedPtr<Item>(sub));
    } else {
        sub = dynamic_cast<Config*>(it->second.get());
        if (sub == nullptr)
            return false;
    }
    return sub->SetValue(path.substr(slash + 1), text, flags);
}

void Config::MustSetValue(const std::wstring& path, const std::wstring& text)
{
    // With no flags the last entry is created or replaced, but the levels above it must already
    // exist.
    if (!SetValue(path, text, 0))
        throw Error(L"Cannot write configuration data to path: " + path, std::wstring(), 0);
}

bool Config::AddItem(const std::wstring& name, const SharedPtr<Item>& item)
{
    return m_Items.emplace(name, item).second;
}

} // namespace common
