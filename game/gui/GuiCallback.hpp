// A GUI callback: an object and one of its member functions, empty until set
// and called only when set.
#pragma once

template <typename... Args>
class GuiCallback {
public:
    GuiCallback() = default;

    // GuiCallback<...>::Of<&Screen::OnButtonClick>(screen)
    template <auto Method, class T>
    static GuiCallback Of(T* object)
    {
        GuiCallback callback;
        callback.m_Object = object;
        callback.m_Call = [](void* target, Args... args) { (static_cast<T*>(target)->*Method)(args...); };
        return callback;
    }

    bool IsEmpty() const { return m_Object == nullptr || m_Call == nullptr; }

    void operator()(Args... args) const
    {
        if (!IsEmpty())
            m_Call(m_Object, args...);
    }

private:
    void* m_Object = nullptr;
    void (*m_Call)(void*, Args...) = nullptr;
};
