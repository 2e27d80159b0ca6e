/*
 * Reads a text file of entries written as an identifier, an equals sign and a quoted string, and
 * serves the strings by key. The first call of Instance loads the whole file, and lookups then
 * work from memory. A file that cannot be read or parsed throws out of that call.
 */
#include "game/app/I18n.hpp"

#include "Common/Error.hpp"
#include "Common/Tokenizer.hpp"
#include "Common/UnicodeFile.hpp"
#include "game/app/Paths.hpp"

namespace {

const wchar_t* const SOURCE = L"I18n";
const wchar_t* const FILE_NAME = L"I18n.dat";

// A program folder that cannot be found fails as the load of the table does,
// naming the file that was wanted.
std::wstring ProgramTablePath()
{
    try {
        return g_Paths.GetProgramFile(FILE_NAME);
    } catch (common::Error& e) {
        e.AddLine(std::wstring(L"Cannot load I18n data from file: ") + FILE_NAME, SOURCE, __LINE__);
        throw;
    }
}

} // namespace

I18n& I18n::Instance()
{
    // When the constructor throws, the static stays unmade and the next call tries the load again.
    static I18n instance(ProgramTablePath());
    return instance;
}

I18n::I18n(const std::wstring& path) : m_Path(path)
{
    Load();
}

bool I18n::Get(const std::wstring& key, std::wstring& text) const
{
    const auto it = m_Texts.find(key);
    if (it == m_Texts.end()) {
        // Clearing keeps a caller that ignores the result from showing an earlier text.
        text.clear();
        return false;
    }
    text = it->second;
    return true;
}

const std::wstring& I18n::MustGet(const std::wstring& key) const
{
    const auto it = m_Texts.find(key);
    if (it == m_Texts.end())
        throw common::Error(L"I18n key not found: " + key, SOURCE, __LINE__);
    return it->second;
}

void I18n::Load()
{
    try {
        std::wstring data;
        common::LoadUnicodeFile(m_Path, data);
        common::Tokenizer tokenizer(data, common::Tokenizer::FLAG_LINE_BREAKS_IN_STRINGS);
        // Each pass starts with the key as the current token and ends by stepping past the text,
        // so an empty file gives an empty table.
        tokenizer.Next();
        while (tokenizer.GetKind() != common::TOKEN_END_OF_DATA) {
            tokenizer.Expect(common::TOKEN_IDENTIFIER);
            std::wstring key = tokenizer.GetString();
            tokenizer.Next();
            tokenizer.ExpectSymbol(L'=');
            tokenizer.Next();
            tokenizer.Expect(common::TOKEN_STRING);
            std::wstring text = tokenizer.GetString();
            tokenizer.Next();
            // The first text of a key wins.
            m_Texts.emplace(std::move(key), std::move(text));
        }
    } catch (common::Error& e) {
        e.AddLine(L"Cannot load I18n data from file: " + m_Path, SOURCE, __LINE__);
        throw;
    }
}
