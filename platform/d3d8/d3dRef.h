#pragma once
// Owning pointer to a graphics-interface object: holds one program reference
// and releases it when reset or destroyed. Cheap to copy (one atomic add).
#include <cstddef>
#include <utility>

template <class T>
class d3dRef
{
public:
    d3dRef() = default;
    d3dRef(std::nullptr_t) {}
    d3dRef(const d3dRef& other) : m_object(other.m_object)
    {
        if (m_object)
        {
            m_object->addRef();
        }
    }
    d3dRef(d3dRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U>
    d3dRef(d3dRef<U>&& other) noexcept : m_object(other.detach())
    {
    }
    ~d3dRef() { reset(); }

    d3dRef& operator=(d3dRef other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    // Takes over a reference the caller already owns (a new object's first).
    static d3dRef adopt(T* object)
    {
        d3dRef ref;
        ref.m_object = object;
        return ref;
    }

    // Gives up the reference without releasing it.
    T* detach() { return std::exchange(m_object, nullptr); }

    void reset()
    {
        if (T* object = std::exchange(m_object, nullptr))
        {
            object->release();
        }
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};
