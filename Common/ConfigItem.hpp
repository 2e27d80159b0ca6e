// An entry of a configuration tree: a Value, a List or a nested Config, told
// apart by dynamic type.
#pragma once

namespace common {

class Item {
public:
    virtual ~Item() = 0;

protected:
    Item() = default;
    Item(const Item&) = default;
    Item& operator=(const Item&) = default;
};

inline Item::~Item() = default;

} // namespace common
