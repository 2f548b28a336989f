#pragma once

#include "behaviours/ui/enUILocalTexts.h"
#include "core/broker/enBroker.h"
#include "core/graphics/enHardwareServices.h"
#include "core/graphics/enImageBankData.h"
#include "core/services/enInputDevices.h"
#include "core/services/enKeyboard.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/tests/enEntityTestTools.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A renderer that hands out in-memory image banks by the part's last run.
class FakeBankRenderer : public enHardware
{
public:
    const enImageBankData* getImageBankData(en2d* part) override
    {
        if (!part || part->getRuns().empty())
            return nullptr;
        auto found = banks.find(part->getRuns().back().imageBank);
        return found == banks.end() ? nullptr : &found->second;
    }

    // Every printable byte draws a frame of the given size.
    enImageBankData& addFont(enName name, std::int32_t width, std::int32_t height)
    {
        enImageBankData& bank = banks[name];
        const int frame = bank.addFrame(width, height);
        for (int code = 32; code < 127; ++code)
            bank.mapCode(static_cast<std::uint16_t>(code), static_cast<std::uint16_t>(frame));
        return bank;
    }

    std::map<enName, enImageBankData> banks;
};

// Localised texts and font names from small tables.
class TableTexts : public enUILocalTexts
{
public:
    const char* text(std::int32_t id) override { return find(texts, id); }
    const char* textVariant(std::int32_t id, std::int32_t variant) override
    {
        return find(variants, id * 100 + variant);
    }
    const char* fontName(std::int32_t id) override { return find(fonts, id); }

    std::map<std::int32_t, std::string> texts;
    std::map<std::int32_t, std::string> variants; // id * 100 + variant
    std::map<std::int32_t, std::string> fonts;

private:
    static const char* find(const std::map<std::int32_t, std::string>& table, std::int32_t id)
    {
        auto found = table.find(id);
        return found == table.end() ? "" : found->second.c_str();
    }
};

// A keyboard whose held keys and characters the test sets.
class ScriptedKeyboard : public enKeyboard
{
public:
    bool isCharHeld(char c) override { return heldChars.count(c) != 0; }
    std::set<char> heldChars;
};

// Every UI test starts and ends with an empty world and broker, the fake renderer,
// the table texts and the scripted keyboard installed.
class UITest : public EntityTest
{
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        enBroker::instance().clear();
        enHardwareServices::instance().install(&renderer, nullptr);
        enUILocalTexts::install(&texts);
        enInputDevices::instance().setKeyboard(&keyboard);
    }

    void TearDown() override
    {
        enInputDevices::instance().reset();
        enUILocalTexts::install(nullptr);
        enBroker::instance().clear();
        EntityTest::TearDown();
    }

    // Owned by the entity manager, which the fixture clears.
    static enEntity* makeEntity(bool with2d = true)
    {
        enEntity* entity = new enEntity;
        if (with2d)
            entity->set2d(std::make_unique<en2d>());
        return entity;
    }

    static std::string codesOf(const en2dRun& run)
    {
        std::string text;
        for (std::uint16_t code : run.codes)
            text += static_cast<char>(code);
        return text;
    }

    // The runs that hold codes, as texts.
    static std::vector<std::string> textsOf(const en2d& part)
    {
        std::vector<std::string> result;
        for (const en2dRun& run : part.getRuns())
            if (!run.codes.empty())
                result.push_back(codesOf(run));
        return result;
    }

    static const en2dRun* runWith(const en2d& part, const std::string& text)
    {
        for (const en2dRun& run : part.getRuns())
            if (codesOf(run) == text)
                return &run;
        return nullptr;
    }

    FakeBankRenderer renderer;
    TableTexts texts;
    ScriptedKeyboard keyboard;
};
