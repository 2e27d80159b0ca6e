// A named collection of definition records read from one text file: each entry
// is a quoted name followed by the record's body. The concrete collection says
// how one body is parsed and what happens before and after a load.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/Tokenizer.hpp"

template <typename T>
class UniversalCollection {
public:
    UniversalCollection() = default;
    virtual ~UniversalCollection() = default;
    UniversalCollection(const UniversalCollection&) = delete;
    UniversalCollection& operator=(const UniversalCollection&) = delete;

    // An error of the tokenizer or of ParseItem ends the load; the records taken
    // before it stay.
    void Load(const std::wstring& text)
    {
        OnLoadBegin();
        common::Tokenizer tokenizer(text, 0);
        tokenizer.Next();
        while (tokenizer.GetKind() != common::TOKEN_END_OF_DATA) {
            tokenizer.Expect(common::TOKEN_STRING);
            const std::wstring name = tokenizer.GetString();
            tokenizer.Next();
            std::unique_ptr<T> item = ParseItem(name, tokenizer);
            // A repeated name keeps the first record.
            if (item)
                m_Items.emplace(name, std::move(item));
        }
        OnLoadEnd();
    }

    // Names are case-sensitive. The records stay owned here.
    T* Find(const std::wstring& name) const
    {
        const auto it = m_Items.find(name);
        return it == m_Items.end() ? nullptr : it->second.get();
    }

    T* MustGet(const std::wstring& name) const
    {
        T* const item = Find(name);
        if (item == nullptr)
            throw common::Error((common::Formatter(L"UniversalCollection: Cannot find \"#\".") % name).str(), L"", 0);
        return item;
    }

protected:
    virtual void OnLoadBegin() = 0;
    virtual void OnLoadEnd() = 0;
    // Reads the body and leaves the tokenizer on the first token after it; null
    // skips the entry.
    virtual std::unique_ptr<T> ParseItem(const std::wstring& name, common::Tokenizer& tokenizer) = 0;

private:
    std::map<std::wstring, std::unique_ptr<T>> m_Items;
};
