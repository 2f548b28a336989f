#pragma once

#include "core/enName.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

struct enXmlAttribute
{
    enName name;
    enName value;
};

// The attributes of one element, in order: the first kInlineCount live inside
// the element itself, so most elements cost one allocation, not two; more
// move to the heap, doubling. Adding may move them, as a vector would.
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

    std::size_t size() const { return m_size; }
    const enXmlAttribute& operator[](std::size_t index) const { return data()[index]; }

    void push_back(const enXmlAttribute& attribute)
    {
        if (m_size == m_capacity)
            reserve(m_capacity * 2);
        data()[m_size++] = attribute;
    }

    // Replaces the attributes with count ones.
    void assign(const enXmlAttribute* attributes, std::size_t count)
    {
        m_size = 0;
        reserve(count);
        std::copy(attributes, attributes + count, data());
        m_size = count;
    }

private:
    const enXmlAttribute* data() const { return m_heap ? m_heap.get() : m_inline; }
    enXmlAttribute* data() { return m_heap ? m_heap.get() : m_inline; }

    void reserve(std::size_t capacity)
    {
        if (capacity <= m_capacity)
            return;
        auto grown = std::make_unique<enXmlAttribute[]>(capacity);
        std::copy(data(), data() + m_size, grown.get());
        m_heap = std::move(grown);
        m_capacity = capacity;
    }

    std::unique_ptr<enXmlAttribute[]> m_heap; // null while the inline ones suffice
    std::size_t m_size = 0;
    std::size_t m_capacity = kInlineCount;
    enXmlAttribute m_inline[kInlineCount];
};
