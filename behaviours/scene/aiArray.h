#pragma once

#include "framework/entities/enAI.h"

#include <memory>
#include <vector>

// Several behaviours in one entity slot, run in the order they were added.
// The game code that fills it appends directly; it has no parameters and
// is not registered by name.
class aiArray : public enAI
{
public:
    static constexpr const char* kClassName = "aiArray";

    aiArray() : enAI(enName(kClassName)) {}
    // Members go first to last.
    ~aiArray() override;

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiArray>(); }
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    // None is ignored.
    void append(std::unique_ptr<enAI> behaviour)
    {
        if (behaviour)
            m_members.push_back(std::move(behaviour));
    }
    std::size_t size() const { return m_members.size(); }
    // None for an index past the end.
    enAI* at(std::size_t index) const { return index < m_members.size() ? m_members[index].get() : nullptr; }

private:
    std::vector<std::unique_ptr<enAI>> m_members;
};
