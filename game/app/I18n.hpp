// Every text the player sees, by key, from "I18n.dat" in the program folder:
// exchanging that file changes the language without touching the game data.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "Common/MD5.hpp"

class I18n {
public:
    // The one table, loaded from the program folder on the first call; a failed
    // load reaches the caller.
    static I18n& Instance();

    // Loads the table from a UTF-16LE file of entries: Key = "text".
    explicit I18n(const std::wstring& path);
    I18n(const I18n&) = delete;
    I18n& operator=(const I18n&) = delete;

    // False and an empty text when the key is missing.
    bool Get(const std::wstring& key, std::wstring& text) const;
    // Throws "I18n key not found: <key>" when the key is missing.
    const std::wstring& MustGet(const std::wstring& key) const;

private:
    struct KEY_HASH {
        std::size_t operator()(const std::wstring& key) const { return common::HashString(key); }
    };

    std::wstring m_Path;
    std::unordered_map<std::wstring, std::wstring, KEY_HASH> m_Texts;

    void Load();
};
