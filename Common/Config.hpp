// A tree of named settings: each name maps to a Value, a List or a nested
// Config. Paths name entries level by level, separated by '/'. The tree holds
// text only; callers convert numbers and flags themselves.
#pragma once

#include <map>
#include <string>

#include "Common/ConfigItem.hpp"
#include "Common/ConfigList.hpp"
#include "Common/ConfigValue.hpp"
#include "Common/SharedPtr.hpp"

namespace common {

class Config : public Item {
public:
    // Code-unit order: the writer emits each level's entries sorted by name.
    using ItemMap = std::map<std::wstring, SharedPtr<Item>>;

    // SetValue flags.
    static constexpr unsigned SET_NO_CREATE = 2;
    static constexpr unsigned SET_NO_REPLACE = 4;
    static constexpr unsigned SET_CREATE_PATH = 8;

    Config() = default;
    ~Config() override = default;
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    // Replaces the content; after a failure it holds what was read before it.
    void ReadFromString(const std::wstring& text);
    void WriteToString(std::wstring& out) const;

    // Null when a part of the path is missing or an intermediate part is no Config.
    Item* FindItem(const std::wstring& path) const;
    Item& MustFindItem(const std::wstring& path) const;
    const std::wstring& MustGetValue(const std::wstring& path) const;
    // False when the flags forbid the change or the path leads through or to
    // an entry of another kind.
    bool SetValue(const std::wstring& path, const std::wstring& text, unsigned flags);
    void MustSetValue(const std::wstring& path, const std::wstring& text);

    const ItemMap& GetItems() const { return m_Items; }
    // False, adding nothing, when the name is taken.
    bool AddItem(const std::wstring& name, const SharedPtr<Item>& item);
    void Clear() { m_Items.clear(); }

private:
    ItemMap m_Items;
};

} // namespace common
