#include "Common/ConfigReader.hpp"

#include "Common/Error.hpp"

namespace common {

namespace {

// "Config.cfg" is written by hand and read by recursion, one level per block;
// no real file comes near this depth, and a deeper one must not exhaust the stack.
constexpr unsigned MAX_BLOCK_DEPTH = 256;

// Adds a new entry of type T under the name; a name taken at this level fails.
template <typename T>
T& AddNew(Config& config, const std::wstring& name, const wchar_t* message)
{
    T* item = new T();
    if (!config.AddItem(name, SharedPtr<Item>(item)))
        throw Error(message + name, std::wstring(), 0);
    return *item;
}

} // namespace

ConfigReader::ConfigReader(const std::wstring& text) : m_Tokenizer(text, Tokenizer::FLAG_LINE_BREAKS_IN_STRINGS) {}

void ConfigReader::Read(Config& config)
{
    m_Tokenizer.Next();
    ReadEntries(config, 0);
}

void ConfigReader::ReadEntries(Config& config, unsigned depth)
{
    for (;;) {
        if (depth == 0 && m_Tokenizer.GetKind() == TOKEN_END_OF_DATA)
            return;
        if (depth > 0 && m_Tokenizer.IsSymbol(L'}')) {
            m_Tokenizer.Next();
            return;
        }
        m_Tokenizer.Expect(TOKEN_IDENTIFIER);
        const std::wstring name = m_Tokenizer.GetString();
        m_Tokenizer.Next();

        if (m_Tokenizer.IsSymbol(L'{')) {
            if (depth == MAX_BLOCK_DEPTH)
                m_Tokenizer.ThrowError(L"Blocks nested too deeply.");
            m_Tokenizer.Next();
            ReadEntries(AddNew<Config>(config, name, L"Cannot add subconfig with name: "), depth + 1);
        } else if (m_Tokenizer.IsSymbol(L'=')) {
            m_Tokenizer.Next();
            if (m_Tokenizer.IsSymbol(L'{')) {
                m_Tokenizer.Next();
                ReadList(AddNew<List>(config, name, L"Cannot add list with name: "));
            } else if (IsValueToken()) {
                AddNew<Value>(config, name, L"Cannot add value with name: ").SetText(m_Tokenizer.GetString());
                m_Tokenizer.Next();
            }
            // Otherwise the name has no value and is dropped; the token is read
            // again as the start of the next entry.
        } else {
            m_Tokenizer.ThrowUnknownError();
        }
    }
}

void ConfigReader::ReadList(List& list)
{
    for (;;) {
        if (m_Tokenizer.IsSymbol(L'}')) {
            m_Tokenizer.Next();
            return;
        }
        if (!IsValueToken())
            m_Tokenizer.ThrowUnknownError();
        list.GetValues().push_back(m_Tokenizer.GetString());
        m_Tokenizer.Next();
        if (m_Tokenizer.IsSymbol(L','))
            m_Tokenizer.Next();
        else if (!m_Tokenizer.IsSymbol(L'}'))
            m_Tokenizer.ThrowError(L"Expected ',' or '}'.");
    }
}

bool ConfigReader::IsValueToken() const
{
    switch (m_Tokenizer.GetKind()) {
    case TOKEN_IDENTIFIER:
    case TOKEN_INTEGER:
    case TOKEN_FLOAT:
    case TOKEN_CHARACTER:
    case TOKEN_STRING:
        return true;
    default:
        return false;
    }
}

} // namespace common
