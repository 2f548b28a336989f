/*
 * Gives the set-up screens short helpers that turn plain key text into broker names, and builds
 * texts, text lists and grid positions on top of them. The higher helpers go through the lower
 * ones: placeText and answerText fetch through text, showListEntry ends in setText, and
 * setButtonPositions writes through setInt. Values live in the broker, the current language in
 * gaLocal and the 2D parts in the entity manager, so the functions hold no state of their own. A
 * missing text, list or entity gives an empty text, 0, false or no action.
 */
#include "game/frontend/setup/gaFrontendScreenTools.h"

#include "behaviours/ui/enUIText.h"
#include "core/broker/enBroker.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/player/gaEventResult.h"
#include "game/race/text/gaLocal.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr std::int32_t kButtonCentre = 375;
constexpr std::int32_t kAnswerTexts = 85; // 85/3 "YES", 85/4 "NO"
using gaFrontendSharedNames::kYesVariant;
using gaFrontendSharedNames::kNoVariant;
constexpr std::int32_t kPlaceTexts = 11; // 11/(place + 19): "ST", "ND", "RD", "TH"
constexpr std::int32_t kPlaceSuffixBase = 19;
constexpr std::int32_t kLastPlaceSuffix = 27;
} // namespace

namespace gaFrontendScreenTools
{
std::int32_t getInt(const char* key)
{
    return enBroker::instance().getInt(enName(key));
}

void setInt(const char* key, std::int32_t value)
{
    enBroker::instance().setInt(enName(key), value);
}

bool getBool(const char* key)
{
    return enBroker::instance().getBool(enName(key));
}

void setBool(const char* key, bool value)
{
    enBroker::instance().setBool(enName(key), value);
}

float getFloat(const char* key)
{
    return enBroker::instance().getFloat(enName(key));
}

void setFloat(const char* key, float value)
{
    enBroker::instance().setFloat(enName(key), value);
}

std::string getText(const char* key)
{
    // A String never written reads as the null name, whose text is "Null".
    const enName value = enBroker::instance().getString(enName(key));
    return value == enName() ? std::string() : std::string(value.textOrEmpty());
}

void setText(const char* key, const std::string& value)
{
    enBroker::instance().setString(enName(key), enName(value.c_str()));
}

std::string text(std::int32_t id, std::int32_t variant)
{
    const char* value = gaLocal::instance().textVariant(id, variant);
    // A std::string must not be built from a null pointer, so a missing text becomes an empty one
    // here and callers need no check.
    return value == nullptr ? std::string() : std::string(value);
}

enName fontBank(std::int32_t font)
{
    enName bank;
    bank.setFromPath(gaLocal::instance().fontName(font));
    return bank;
}

std::string placeText(std::int32_t place)
{
    if (place <= 0)
        return {};
    // Place 1 takes variant 20 and place 2 variant 21; from place 8 on the sum is held at 27, so
    // place 12 reads variant 27 and not 31.
    const std::int32_t variant = std::min(place + kPlaceSuffixBase, kLastPlaceSuffix);
    return std::to_string(place) + text(kPlaceTexts, variant);
}

std::string answerText(bool yes)
{
    return text(kAnswerTexts, yes ? kYesVariant : kNoVariant);
}

void setTextList(const char* key, std::initializer_list<std::pair<std::int32_t, std::int32_t>> texts)
{
    enStringList list;
    // A text that is missing still adds an empty entry, so an entry's index in the list equals its
    // pair's position in the call.
    for (const auto& [id, variant] : texts)
        list.emplace_back(text(id, variant).c_str());
    enBroker::instance().setStringList(enName(key), std::move(list));
}

std::int32_t listSize(const char* key)
{
    const enStringList* list = enBroker::instance().getStringList(enName(key));
    return list == nullptr ? 0 : static_cast<std::int32_t>(list->size());
}

void showListEntry(const char* key, std::int32_t index, const char* shownKey)
{
    const enStringList* list = enBroker::instance().getStringList(enName(key));
    const char* entry = nullptr;
    // The null test has to come first, and the index is compared while still signed: cast to
    // size_t, -1 would turn into a huge index.
    if (list != nullptr && index >= 0 && index < static_cast<std::int32_t>(list->size()))
        entry = (*list)[static_cast<std::size_t>(index)].getText();
    // The shown key is written even when there is no entry, so the text of an earlier selection
    // does not stay on the screen.
    setText(shownKey, entry != nullptr ? entry : "");
}

void savePlayerState()
{
    gaEventResult::saveProgress();
}

void setButtonPositions(const char* format, std::int32_t count, std::int32_t selected, std::int32_t spacing)
{
    for (std::int32_t i = 0; i < count; ++i)
    {
        char key[64];
        // The format must hold exactly one int conversion. A key longer than 63 characters is cut
        // off and would write to another key.
        std::snprintf(key, sizeof key, format, static_cast<int>(i));
        // With spacing 111 and cell 1 selected, cells 0, 1 and 2 land at 264, 375 and 486.
        setInt(key, (i - selected) * spacing + kButtonCentre);
    }
}

std::int32_t bySplitScreen(std::int32_t splitScreen, std::int32_t onePlayer)
{
    return gaFrontendSettings::instance().getSplitScreen() ? splitScreen : onePlayer;
}

void show2d(const char* entity, bool visible)
{
    enEntity* found = enEntityManager::instance().findEntity(enName(entity));
    if (found == nullptr || found->get2d() == nullptr)
        return;
    en2d& part = *found->get2d();
    // Changes the visible bit alone and keeps the other flags. The bit operations yield an int,
    // hence the cast back to the flags' byte.
    part.flags = static_cast<std::uint8_t>(visible ? part.flags | en2d::kVisible : part.flags & ~en2d::kVisible);
}

void place2d(const std::string& entity, float x, float y)
{
    enEntity* found = enEntityManager::instance().findEntity(enName(entity.c_str()));
    if (found == nullptr || found->get2d() == nullptr)
        return;
    // Row 3 of the matrix holds the translation; the rest of it, and so scale and rotation, stays
    // as it was.
    found->get2d()->matrix.m[3][0] = x;
    found->get2d()->matrix.m[3][1] = y;
    if (auto* label = dynamic_cast<enUIText*>(found->getAI(0)))
    {
        label->anchor.x = x;
        label->anchor.y = y;
    }
}

// The first popup met in slot order decides the answer, even when it is closed; later slots are
// then not looked at.
bool popupOpen(const char* entity)
{
    const enEntity* found = enEntityManager::instance().findEntity(enName(entity));
    if (found == nullptr)
        return false;
    // Scenes put the popup first or behind a caption: any slot holds it.
    for (int slot = 0; slot < enEntity::kBehaviourSlots; ++slot)
        if (const auto* popup = dynamic_cast<const gaFrontendPopupAI*>(found->getAI(slot)))
            return popup->isOpen();
    return false;
}
} // namespace gaFrontendScreenTools
