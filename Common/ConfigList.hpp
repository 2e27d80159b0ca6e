// A configuration entry holding a list of texts in file order.
#pragma once

#include <string>
#include <vector>

#include "Common/ConfigItem.hpp"

namespace common {

class List : public Item {
public:
    std::vector<std::wstring>& GetValues() { return m_Values; }
    const std::vector<std::wstring>& GetValues() const { return m_Values; }

private:
    std::vector<std::wstring> m_Values;
};

} // namespace common
