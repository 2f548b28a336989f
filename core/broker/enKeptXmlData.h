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
#include <type_traits>
#include <typeinfo>

class enBroker;
class enParams;

class enKeptXmlData
{
public:
    explicit enKeptXmlData(const char* className) : m_className(className) {}

    enParams* find(enBroker& broker, enName path);
    // The answer as dynamic_cast<T*> gives it, cast again only after a new
    // look-up or for another T: readers ask every step, the cast cost more
    // than the kept look-up.
    template <typename T> T* findAs(enBroker& broker, enName path)
    {
        using Plain = std::remove_const_t<T>;
        enParams* answer = find(broker, path);
        if (m_castTo != &typeid(Plain))
        {
            m_cast = dynamic_cast<Plain*>(answer);
            m_castTo = &typeid(Plain);
        }
        return static_cast<Plain*>(m_cast);
    }

private:
    const char* m_className;
    const enBroker* m_broker = nullptr;
    std::int32_t m_path = -1;
    std::uint64_t m_generation = 0;
    enParams* m_held = nullptr;   // the path's set, of whatever class
    std::int32_t m_heldClass = 0; // its class name's id
    enParams* m_answer = nullptr;
    const std::type_info* m_castTo = nullptr; // what m_cast was cast to; none after a look-up
    void* m_cast = nullptr;
};
