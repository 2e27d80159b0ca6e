// The reference-counted pointer of containers whose elements are shared or
// handed out. The count is a plain integer: holders of one object stay on one
// thread.
#pragma once

#include <cstdint>

template <typename T>
class SharedPtr {
public:
    SharedPtr() = default;

    // Takes ownership; when the count cannot be allocated the object is deleted.
    explicit SharedPtr(T* object) : m_Object(object)
    {
        if (object == nullptr)
            return;
        try {
            m_Count = new std::int32_t(1);
        } catch (...) {
            delete object;
            m_Object = nullptr;
            throw;
        }
    }

    SharedPtr(const SharedPtr& other) noexcept : m_Object(other.m_Object), m_Count(other.m_Count)
    {
        if (m_Count != nullptr)
            ++*m_Count;
    }

    // Moving hands the reference over without touching the count.
    SharedPtr(SharedPtr&& other) noexcept : m_Object(other.m_Object), m_Count(other.m_Count)
    {
        other.m_Object = nullptr;
        other.m_Count = nullptr;
    }

    SharedPtr& operator=(SharedPtr&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_Object = other.m_Object;
            m_Count = other.m_Count;
            other.m_Object = nullptr;
            other.m_Count = nullptr;
        }
        return *this;
    }

    SharedPtr& operator=(const SharedPtr& other) noexcept
    {
        // Taking the new reference first keeps self-assignment harmless.
        if (other.m_Count != nullptr)
            ++*other.m_Count;
        Release();
        m_Object = other.m_Object;
        m_Count = other.m_Count;
        return *this;
    }

    ~SharedPtr() { Release(); }

    T* get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }

private:
    T* m_Object = nullptr;
    std::int32_t* m_Count = nullptr;

    void Release() noexcept
    {
        if (m_Count != nullptr && --*m_Count == 0) {
            delete m_Count;
            delete m_Object;
        }
    }
};
