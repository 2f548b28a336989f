#pragma once

#include "core/text/enName.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

struct enXmlAttribute
{
    enName name;
    enName value;
};

// The attributes of one element, in order: the first kInlineCount live inside
// the element itself, so most elements cost one allocation, not two; more
// move to the heap, doubling, or to storage the owner lends (an arena's),
// which the list then never frees. Adding may move them, as a vector would.
class enXmlAttributeList
{
public:
    static constexpr std::size_t kInlineCount = 6;

    enXmlAttributeList() = default;
    enXmlAttributeList(const enXmlAttributeList& other) { assign(other.data(), other.size()); }
    enXmlAttributeList& operator=(const enXmlAttributeList& other)
    {
        if (this != &other)
            assign(other.data(), other.size());
        return *this;
    }
    ~enXmlAttributeList() { freeOwned(); }

    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    const enXmlAttribute& operator[](std::size_t index) const { return data()[index]; }

    void push_back(const enXmlAttribute& attribute)
    {
        if (m_size == m_capacity)
            reserve(capacity() * 2);
        data()[m_size++] = attribute;
    }

    // Replaces the attributes with count ones.
    void assign(const enXmlAttribute* attributes, std::size_t count)
    {
        m_size = 0;
        reserve(count);
        std::copy(attributes, attributes + count, data());
        m_size = static_cast<std::uint32_t>(count);
    }

    // Keeps the first count attributes, or adds "Null" ones up to count.
    void resize(std::size_t count)
    {
        reserve(count);
        for (std::size_t i = m_size; i < count; ++i)
            data()[i] = enXmlAttribute{};
        m_size = static_cast<std::uint32_t>(count);
    }
    enXmlAttribute& operator[](std::size_t index) { return data()[index]; }

    // Moves the attributes into lent storage of capacity places (at least
    // size()), which must outlive the list; the list never frees it.
    void useLentStorage(enXmlAttribute* storage, std::size_t capacity)
    {
        std::copy(data(), data() + m_size, storage);
        freeOwned();
        m_external = storage;
        m_capacity = static_cast<std::uint32_t>(capacity);
        m_ownsExternal = 0;
    }

private:
    const enXmlAttribute* data() const { return m_external != nullptr ? m_external : m_inline; }
    enXmlAttribute* data() { return m_external != nullptr ? m_external : m_inline; }

    void reserve(std::size_t capacity)
    {
        if (capacity <= m_capacity)
            return;
        auto* const grown = new enXmlAttribute[capacity];
        std::copy(data(), data() + m_size, grown);
        freeOwned();
        m_external = grown;
        m_capacity = static_cast<std::uint32_t>(capacity);
        m_ownsExternal = 1;
    }

    void freeOwned()
    {
        if (m_ownsExternal)
            delete[] m_external;
        m_ownsExternal = 0;
    }

    enXmlAttribute* m_external = nullptr; // null while the inline ones suffice
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity : 31 = kInlineCount;
    std::uint32_t m_ownsExternal : 1 = 0;
    enXmlAttribute m_inline[kInlineCount];
};
