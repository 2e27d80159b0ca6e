// An owning collection of shared pointers in insertion order, with a hook that
// hears of every element on its way out.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/SharedPtr.hpp"

template <class T>
class BaseCollection {
public:
    static constexpr std::uint32_t NOT_FOUND = 0xFFFFFFFF;

    BaseCollection() = default;
    BaseCollection(const BaseCollection&) = delete;
    BaseCollection& operator=(const BaseCollection&) = delete;
    virtual ~BaseCollection() = default;

    // Takes ownership; when the element cannot be appended the object is
    // deleted and the failure reaches the caller.
    void Add(T* object) { m_Items.push_back(SharedPtr<T>(object)); }

    std::uint32_t IndexOf(const T* object) const
    {
        for (std::size_t i = 0; i < m_Items.size(); ++i)
            if (m_Items[i].get() == object)
                return static_cast<std::uint32_t>(i);
        return NOT_FOUND;
    }

    // An index past the end removes nothing.
    void RemoveAt(std::uint32_t index)
    {
        if (index >= m_Items.size())
            return;
        OnRemove(m_Items[index].get());
        // The object goes only once the collection no longer lists it.
        const SharedPtr<T> leaving = m_Items[index];
        m_Items.erase(m_Items.begin() + index);
    }

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_Items.size()); }
    T* GetAt(std::uint32_t index) const { return m_Items[index].get(); }

protected:
    virtual void OnRemove(T* /*object*/) {}

private:
    std::vector<SharedPtr<T>> m_Items;
};
