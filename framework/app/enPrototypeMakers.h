#pragma once

#include "framework/entities/enAI.h"

#include "core/broker/enParams.h"

#include <array>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>

// The libraries that own behaviour and parameter-set classes, by the
// subsystem each builds.
enum class enLibrary
{
    framework,
    collision,
    physics,
    media,
    behaviours,
    race,
    drivers,
    frontend,
    network,
    count
};

// A class to register: its registration name and the library that owns it.
struct enPrototypeName
{
    const char* name;
    enLibrary library;
};

// Where the world reset and the game hook find prototypes of classes that
// libraries above the framework own: each library installs one maker per
// kind that builds a prototype of one of its classes by name, so the
// framework walks its fixed lists of names without linking those libraries.
// A class whose library has installed no maker, or whose maker does not
// know it yet, is not registered; its absence is logged once per run.
// The framework's own classes are made without installing. Main thread only.
class enPrototypeMakers
{
public:
    using BehaviourMaker = std::unique_ptr<enAI> (*)(std::string_view className);
    using ParamsMaker = std::unique_ptr<enParams> (*)(std::string_view className);

    // Made on first use with no makers installed; never destroyed.
    static enPrototypeMakers& instance();

    // Null takes a maker out.
    void install(enLibrary library, BehaviourMaker behaviours, ParamsMaker params);
    // Every maker out and every absence forgotten, as at the start of a run.
    void reset();

    // Appends to enAIList one prototype of each class of the list that is
    // built, in list order.
    void registerBehaviours(std::span<const enPrototypeName> names);
    // Appends to enXmlDataList one prototype of each class that is built.
    void registerParams(std::span<const enPrototypeName> names);

    std::unique_ptr<enAI> makeBehaviour(const enPrototypeName& name) const;
    std::unique_ptr<enParams> makeParams(const enPrototypeName& name) const;

private:
    enPrototypeMakers() = default;

    void reportAbsent(const char* kind, const char* name);

    static constexpr std::size_t kLibraryCount = static_cast<std::size_t>(enLibrary::count);

    std::array<BehaviourMaker, kLibraryCount> m_behaviourMakers{};
    std::array<ParamsMaker, kLibraryCount> m_paramsMakers{};
    std::set<std::string> m_reported;
};

// A table entry of a library's maker: a class's name and how to make it.
template <class Base>
struct enPrototypeEntry
{
    std::string_view name;
    std::unique_ptr<Base> (*make)();
};

template <class Base, class Derived>
std::unique_ptr<Base> makePrototype()
{
    return std::make_unique<Derived>();
}

// The maker of a library's table: a new prototype of the named class, none
// when the table lacks it.
template <class Base, std::size_t N>
std::unique_ptr<Base> makeFromTable(const std::array<enPrototypeEntry<Base>, N>& table, std::string_view name)
{
    for (const enPrototypeEntry<Base>& entry : table)
    {
        if (entry.name == name)
            return entry.make();
    }
    return nullptr;
}
