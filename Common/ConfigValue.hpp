// A configuration entry holding one text.
#pragma once

#include <string>
#include <utility>

#include "Common/ConfigItem.hpp"

namespace common {

class Value : public Item {
public:
    explicit Value(std::wstring text = std::wstring()) : m_Text(std::move(text)) {}

    const std::wstring& GetText() const { return m_Text; }
    void SetText(const std::wstring& text) { m_Text = text; }

private:
    std::wstring m_Text;
};

} // namespace common
