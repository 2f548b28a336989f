/*
 * Makes prototypes of behaviours and parameter sets from class names and registers them. Each
 * library has a slot with one maker function for either kind; reset() empties the slots and puts
 * the framework's own makers back, and install() sets those of a given library. The two register
 * methods find the maker by library, pass what it makes to enAIList or enXmlDataList, and log a
 * name for which nothing was made. A library's makers must therefore be installed before its names
 * are registered.
 */
#include "framework/app/enPrototypeMakers.h"

#include "core/text/enLog.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "core/broker/enXmlDataList.h"
#include "framework/entities/AISimulateeTransform.h"
#include "framework/entities/enAIList.h"
#include "framework/playback/enAiSoundSource.h"
#include "framework/scene/gaKorlanBootAI.h"
#include "framework/debug/gaQuickRestarterAI.h"
#include "framework/debug/xmlDataTest1.h"
#include "framework/debug/xmlDataTest2.h"

namespace
{
// The framework's own classes, by registration name.
const std::array kFrameworkBehaviours = {
    enPrototypeEntry<enAI>{AISimulateeTransform::kClassName, makePrototype<enAI, AISimulateeTransform>},
    enPrototypeEntry<enAI>{enAiSoundSource::kClassName, makePrototype<enAI, enAiSoundSource>},
    enPrototypeEntry<enAI>{gaKorlanBootAI::kClassName, makePrototype<enAI, gaKorlanBootAI>},
    enPrototypeEntry<enAI>{gaQuickRestarterAI::kClassName, makePrototype<enAI, gaQuickRestarterAI>},
};

// The array's size follows from its rows, so a new class needs only a row here to be found by
// name.
const std::array kFrameworkParams = {
    enPrototypeEntry<enParams>{xmlDataTest1::kClassName, makePrototype<enParams, xmlDataTest1>},
    enPrototypeEntry<enParams>{xmlDataTest2::kClassName, makePrototype<enParams, xmlDataTest2>},
    enPrototypeEntry<enParams>{enSurfaceTypeParser::kClassName, makePrototype<enParams, enSurfaceTypeParser>},
};

std::unique_ptr<enAI> makeFrameworkBehaviour(std::string_view className)
{
    return makeFromTable(kFrameworkBehaviours, className);
}

std::unique_ptr<enParams> makeFrameworkParams(std::string_view className)
{
    return makeFromTable(kFrameworkParams, className);
}

// The enum value is itself the index into both maker arrays, so it must stay within their size.
std::size_t slotOf(enLibrary library)
{
    return static_cast<std::size_t>(library);
}
}

enPrototypeMakers& enPrototypeMakers::instance()
{
    static enPrototypeMakers* const makers = [] {
        auto* made = new enPrototypeMakers;
        // Done inside the static's initialiser, so the first caller already finds the framework's
        // makers installed.
        made->reset();
        return made;
    }();
    return *makers;
}

// Replaces both makers of the library at once. A null maker is allowed: names of that kind then
// yield no prototype.
void enPrototypeMakers::install(enLibrary library, BehaviourMaker behaviours, ParamsMaker params)
{
    m_behaviourMakers[slotOf(library)] = behaviours;
    m_paramsMakers[slotOf(library)] = params;
}

void enPrototypeMakers::reset()
{
    m_behaviourMakers.fill(nullptr);
    m_paramsMakers.fill(nullptr);
    // Absent names may be logged once more after a reset. Prototypes already registered stay in
    // their registries.
    m_reported.clear();
    install(enLibrary::framework, makeFrameworkBehaviour, makeFrameworkParams);
}

void enPrototypeMakers::registerBehaviours(std::span<const enPrototypeName> names)
{
    enAIList& registry = enAIList::instance();
    for (const enPrototypeName& name : names)
    {
        // The registry takes ownership. A name that cannot be made is reported and the rest still
        // get registered.
        if (std::unique_ptr<enAI> prototype = makeBehaviour(name))
            registry.registerPrototype(std::move(prototype));
        else
            reportAbsent("behaviour", name.name);
    }
}

void enPrototypeMakers::registerParams(std::span<const enPrototypeName> names)
{
    enXmlDataList& registry = enXmlDataList::instance();
    for (const enPrototypeName& name : names)
    {
        if (std::unique_ptr<enParams> prototype = makeParams(name))
            registry.add(std::move(prototype));
        else
            reportAbsent("parameter set", name.name);
    }
}

std::unique_ptr<enAI> enPrototypeMakers::makeBehaviour(const enPrototypeName& name) const
{
    const BehaviourMaker make = m_behaviourMakers[slotOf(name.library)];
    return make != nullptr ? make(name.name) : nullptr;
}

std::unique_ptr<enParams> enPrototypeMakers::makeParams(const enPrototypeName& name) const
{
    const ParamsMaker make = m_paramsMakers[slotOf(name.library)];
    return make != nullptr ? make(name.name) : nullptr;
}

void enPrototypeMakers::reportAbsent(const char* kind, const char* name)
{
    // The kind is not part of the key: a name reported as a behaviour is not reported again as a
    // parameter set.
    if (m_reported.insert(name).second)
        logPrintf("enPrototypeMakers: %s class %s is not built - not registered\n", kind, name);
}
