#pragma once
// Base of every object of the graphics interface: reference counted. The
// program's references (addRef/release) and the device's own (bind/unbind,
// taken while a resource is set on the device) are counted apart, as the
// interface does: a resource whose last program reference is released counts
// as released (a reset no longer waits for it) even while the device still
// holds it bound; its memory goes when the device lets it go too.
// Counts are atomic; releasing the last reference belongs to one thread.
#include <atomic>
#include <cstdint>

class d3dObject
{
public:
    d3dObject(const d3dObject&) = delete;
    d3dObject& operator=(const d3dObject&) = delete;

    std::uint32_t addRef();
    std::uint32_t release();

    // The device's own references (backends only).
    void bind();
    void unbind();

    std::uint32_t references() const;

protected:
    d3dObject() = default;
    virtual ~d3dObject() = default;

    // Runs once when the last program reference goes, before the object may be
    // deleted: a backend detaches the object from its owner here.
    virtual void onReleased() {}

private:
    static constexpr std::uint64_t kProgramMask = 0xFFFFFFFFull;
    static constexpr std::uint64_t kBindingUnit = 1ull << 32;

    std::atomic<std::uint64_t> m_count{1}; // low word: program; high word: device
};

// A device slot takes a resource: the new one is held before the old one is
// let go, so setting the same object again never frees it.
template <class T>
void d3dRebind(T*& slot, T* object)
{
    if (object)
        object->bind();
    if (slot)
        slot->unbind();
    slot = object;
}
