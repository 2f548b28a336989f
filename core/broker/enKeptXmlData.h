#pragma once
// One reader's look-up of a parameter set by path and class, as
// enBroker::getXmlData(path, className) gives it, kept between reads. The
// answer stands while the broker and path are the same, no entry's list or
// parameter set was freed, replaced or moved and no entry changed type
// (enXmlData::ownedGeneration), and the set found carries the class name it
// had. The class name given is a text that never changes, such as a class's
// kClassName. Main thread only.

#include "core/text/enName.h"

#include <cstdint>

class enBroker;
class enParams;

class enKeptXmlData
{
public:
    explicit enKeptXmlData(const char* className) : m_className(className) {}

    enParams* find(enBroker& broker, enName path);

private:
    const char* m_className;
    const enBroker* m_broker = nullptr;
    std::int32_t m_path = -1;
    std::uint64_t m_generation = 0;
    enParams* m_held = nullptr;   // the path's set, of whatever class
    std::int32_t m_heldClass = 0; // its class name's id
    enParams* m_answer = nullptr;
};
