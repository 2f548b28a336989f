/*
 * Runs the start sequence from one counter, which advances once per live update and moves the step
 * on every 34th. start() builds the hidden texts, measures their words and locks the cars.
 * update() waits out the delay, writes the locks, stands still during a network wait, and
 * otherwise hides the texts and shows the growing and the fading one again. The car and player
 * counts are taken once in start(), and the text array is indexed from them. After the last fade
 * the texts and the entity itself are killed.
 */
#include "game/race/start/gaRaceStartCountdownAI.h"

#include "core/broker/enBroker.h"
#include "core/graphics/enImageBankData.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/playback/enSoundEmitter.h"
#include "game/race/control/gaRaceStateRules.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/start/gaRaceStarterAI.h"
#include "game/race/text/gaLocal.h"

#include <algorithm>

namespace
{
constexpr std::int32_t kCountdownText = 300; // variants 0 to 3 the steps
constexpr std::int32_t kNetworkWaitVariant = 5;
constexpr const char* kStepImageBank = "Misc/Go/go";
constexpr const char* kNetworkFont = "Fonts/Arial/arial_16";
constexpr const char* kStartSound = "start1";
constexpr std::int8_t kTextDrawPriority = 2;
constexpr std::int8_t kFadingDrawPriority = 3;
constexpr std::int32_t kLastLockedStep = 2; // "1": released from "GO!"
constexpr float kNetworkWaitX = 456.0f;
constexpr float kNetworkWaitY = 356.0f;
// Text places on the 640 x 480 screen.
constexpr std::int32_t kCentreX = 320;
constexpr std::int32_t kTopPlayerY = 150;
constexpr std::int32_t kPlayerRowY = 240;
constexpr std::int32_t kSinglePlayerY = 305;
constexpr float kStartScale = 0.01f;
constexpr float kScaleStep = 0.1f;
constexpr float kRaceStartCountdownAIFadeStep = 0.05f;
constexpr std::int32_t kBeepTick = 12; // ticks into a step
constexpr std::int32_t kLastLowBeepStep = 2;
constexpr float kLowPitch = 0.8f;
constexpr float kHighPitch = 1.0f;

enName bankName(const char* path)
{
    enName bank;
    bank.setFromPath(path);
    return bank;
}

// A hidden text entity drawn on the frame, in the bank given.
enEntity* makeTextEntity(const char* name, const char* bank)
{
    auto* entity = new enEntity;
    entity->setName(enName(name));
    entity->setDrawPriority(kTextDrawPriority);
    auto part = std::make_unique<en2d>();
    part->drawMode = en2d::kDrawOnFrame;
    part->raiseAppearanceRevision();
    part->flags = static_cast<std::uint8_t>(part->flags & ~en2d::kVisible);
    part->setRunImageBank(bankName(bank));
    entity->set2d(std::move(part));
    return entity;
}

void setVisible(en2d& part, bool visible)
{
    part.flags = static_cast<std::uint8_t>(visible ? part.flags | en2d::kVisible : part.flags & ~en2d::kVisible);
}
} // namespace

gaRaceStartCountdownAI::gaRaceStartCountdownAI() : enAI(enName(kClassName)) {}

gaRaceStartCountdownAI::~gaRaceStartCountdownAI()
{
    if (m_startSound)
        m_startSound->unregister();
}

enEntity* gaRaceStartCountdownAI::text(std::int32_t player, std::int32_t step) const
{
    // Player 1's step 2 is at 1 * 4 + 2 = 6. The step needs its own check below, since step 4 of
    // player 0 would otherwise give index 4, which is player 1's "3".
    const std::int32_t index = player * kSteps + step;
    if (player < 0 || step < 0 || step >= kSteps || index >= kMaxTexts)
        return nullptr;
    return m_texts[static_cast<std::size_t>(index)].get();
}

void gaRaceStartCountdownAI::start(enEntity&)
{
    gaRaceData& race = gaRaceData::instance();
    m_carCount = std::clamp(race.getNumCars(), 0, gaRaceStarterAI::kMaxCars);
    // The clamp to two players keeps every index used later inside m_texts.
    m_playerCount = std::clamp(race.getNumPlayers(), 0, kMaxPlayers);

    gaLocal& texts = gaLocal::instance();
    for (std::int32_t k = 0; k < kSteps * m_playerCount; ++k)
    {
        enEntity* entity = makeTextEntity("CountdownTimer", kStepImageBank);
        en2d& part = *entity->get2d();
        // k = 5 is step 1 of player 1. The sizes are kept per step only, as both players get the
        // same words; the second player's pass just stores the same values again.
        const std::int32_t step = k % kSteps;
        const char* words = texts.textVariant(kCountdownText, step);
        part.write(words);
        // Without bank data the sizes stay 0, and the text is then placed with its origin on the
        // centre point.
        if (const enImageBankData* bank = part.getImageBankData())
            bank->measureText(words, m_textWidths[static_cast<std::size_t>(step)],
                m_textHeights[static_cast<std::size_t>(step)]);
        m_texts[static_cast<std::size_t>(k)] = entity;
    }

    enEntity* network = makeTextEntity("NetworkCountdownTimer", kNetworkFont);
    // The words are written here and nowhere else, so the race starter has to set this flag before
    // it makes the countdown.
    if (enBroker::instance().getBool(enName("Race/NetworkSyncActive")))
        network->get2d()->write(texts.textVariant(kCountdownText, kNetworkWaitVariant));
    m_networkText = network;

    // Made silent; cueBeep gives it volume and pitch just before each play.
    m_startSound = std::make_unique<enSoundEmitter>(enName(kStartSound));
    m_startSound->loop = false;
    m_startSound->volume = 0.0f;
    m_startSound->changed = true;

    // Only the locks are set for now. Until the delay has run out the race states are left to the
    // race starter, which writes them in its own updates.
    lockCars(true, false);
    m_delay = kStartDelay;
}

void gaRaceStartCountdownAI::update(enEntity& entity)
{
    if (m_delay != 0)
    {
        --m_delay;
        return;
    }
    // Taken from the step before it is advanced below, so the update that first shows "GO!" still
    // locks the cars and the next one releases them.
    const bool locked = m_step <= kLastLockedStep;
    // Done before the network check, so that the cars are also held while the countdown stands
    // still.
    lockCars(locked, true);

    static const enName networkSync("Race/NetworkSyncActive"); // interned once: asked for every tick
    if (enBroker::instance().getBool(networkSync))
    {
        showNetworkWait();
        return;
    }
    if (en2d* part = m_networkText ? m_networkText->get2d() : nullptr)
        setVisible(*part, false);

    // The count is 0, 34, 68 and 102 when "3", "2", "1" and "GO!" begin, and 136 when "GO!" starts
    // to fade. At 170 the step is already 4 and everything is removed.
    if (m_tickCount % kStepUpdates == 0)
    {
        if (m_step >= kSteps)
        {
            removeAll(entity);
            return;
        }
        ++m_step;
        // The text shown so far becomes the fading one: it keeps the scale it had reached and
        // fades from full, while the new one starts tiny.
        m_previousAlpha = 1.0f;
        m_previousScale = m_currentScale;
        m_currentScale = kStartScale;
    }
    ++m_tickCount;
    // All are hidden first, so a text that is no longer current or previous disappears without
    // being tracked.
    hideTexts();

    for (std::int32_t player = 0; player < m_playerCount; ++player)
    {
        // At step 4 there is no text left to grow in and only "GO!" is drawn, fading; at step 0
        // there is none before it to fade.
        if (m_step < kSteps)
            showText(player * kSteps + m_step, kTextDrawPriority, m_currentScale, m_currentAlpha, m_step, player);
        if (m_step != 0)
            showText(player * kSteps + m_step - 1, kFadingDrawPriority, m_previousScale, m_previousAlpha, m_step - 1,
                player);
    }

    // The scale runs 0.01, 0.11 and so on, and is held at 1 from the 11th update of a step. The
    // fade takes about 20 updates, so both are over well before the step's 34 are.
    m_currentScale = std::min(m_currentScale + kScaleStep, 1.0f);
    m_currentAlpha = m_currentScale;
    m_previousAlpha = std::max(m_previousAlpha - kRaceStartCountdownAIFadeStep, 0.0f);

    // The count was already raised above, so this is the 12th update of the step.
    if (m_tickCount % kStepUpdates == kBeepTick)
        cueBeep();
}

void gaRaceStartCountdownAI::lockCars(bool locked, bool withState)
{
    enBroker& broker = enBroker::instance();
    for (std::int32_t car = 0; car < m_carCount; ++car)
    {
        const enName lock = carKey(m_lockKeys, car, "/StartLock");
        broker.setBool(lock, locked);
        // The lock and the state are written for each car in every live update, so a value written
        // elsewhere in between does not last.
        broker.setLevel(lock, 0);
        if (withState)
        {
            const std::int32_t state = locked ? gaRaceStateRules::kHeld : gaRaceStateRules::kRacing;
            broker.setInt(carKey(m_stateKeys, car, "/RaceState"), state);
        }
    }
}

// The cache is indexed by car alone and ignores the suffix once a key exists. Each suffix
// therefore needs a vector of its own, or one would get the other's keys.
enName gaRaceStartCountdownAI::carKey(std::vector<enName>& keys, std::int32_t car, std::string_view suffix)
{
    const auto index = static_cast<std::size_t>(car);
    if (index >= keys.size())
        keys.resize(index + 1);
    // A car asked for out of turn leaves unmade keys before it.
    if (keys[index].getId() == 0)
        keys[index] = gaBrokerKey().make("Race/Car", car, suffix);
    return keys[index];
}

void gaRaceStartCountdownAI::showNetworkWait()
{
    en2d* part = m_networkText ? m_networkText->get2d() : nullptr;
    m_currentScale = 1.0f;
    if (part == nullptr)
        return;
    setVisible(*part, true);
    part->matrix = geF44m::identity;
    part->matrix.setPosition({kNetworkWaitX, kNetworkWaitY, 0.0f});
    part->colour = {1.0f, 1.0f, 1.0f, 1.0f};
    part->raiseAppearanceRevision();
}

// index picks the text among all players' texts, while sizeStep picks the measured size shared by
// both players.
void gaRaceStartCountdownAI::showText(std::int32_t index, std::int8_t drawPriority, float scale, float alpha,
    std::int32_t sizeStep, std::int32_t player)
{
    enEntity* entity = m_texts[static_cast<std::size_t>(index)].get();
    en2d* part = entity != nullptr ? entity->get2d() : nullptr;
    if (part == nullptr)
        return;
    const std::int32_t width = m_textWidths[static_cast<std::size_t>(sizeStep)];
    const std::int32_t height = m_textHeights[static_cast<std::size_t>(sizeStep)];
    // The words are centred across the screen: a width of 100 gives x = 270. With two players the
    // rows are at y = 150 and 390; with one, a height of 40 gives 305 - 20 + 10 = 295.
    const std::int32_t x = kCentreX - width / 2;
    const std::int32_t y =
        m_playerCount == kMaxPlayers ? kTopPlayerY + kPlayerRowY * player : kSinglePlayerY - height / 2 + height / 4;
    setVisible(*part, true);
    entity->setDrawPriority(drawPriority);
    geF44m placed = geF44m::identity;
    geF44m::scale(geF44m::identity, scale, placed);
    // Set after the scaling, so the place on the screen does not change while the text grows.
    placed.setPosition({static_cast<float>(x), static_cast<float>(y), 0.0f});
    part->matrix = placed;
    part->colour = {1.0f, 1.0f, 1.0f, alpha};
    part->raiseAppearanceRevision();
}

void gaRaceStartCountdownAI::hideTexts()
{
    // With fewer than two players the remaining references are empty and are skipped.
    for (const enEntityRef& text : m_texts)
        if (en2d* part = text ? text->get2d() : nullptr)
            setVisible(*part, false);
}

void gaRaceStartCountdownAI::removeAll(enEntity& own)
{
    for (enEntityRef& text : m_texts)
    {
        if (text)
            text->kill();
    }
    if (m_networkText)
        m_networkText->kill();
    own.kill();
}

void gaRaceStartCountdownAI::cueBeep()
{
    m_startSound->volume = enBroker::instance().getFloat(enName("Sound/SFX/Volume"));
    m_startSound->pitch = m_step <= kLastLowBeepStep ? kLowPitch : kHighPitch;
    m_startSound->changed = true;
    // The beep also falls due while "GO!" fades, at step 4, and is left out there.
    if (m_step < kSteps)
        m_startSound->play = true;
}
