/*
 * Runs the chat console once per step in a fixed order: the keyboard entry first, then the peers'
 * flagged messages, then the layout of the stack. Entry and messages both add to the same deque of
 * lines, and the layout ages these, places them and removes them. The target height is worked out
 * afresh in each step, and the current height follows it, up at once and down by one screen line a
 * step. A shared redraw flag tells the layout when the entry's text must be printed again. The
 * keyboard lock is held between steps and lifted only while the console itself reads.
 */
#include "game/network/chat/gaNetworkConsole.h"

#include "core/broker/enBroker.h"
#include "core/services/enInputDevices.h"
#include "core/text/enLog.h"
#include "framework/entities/enEntity.h"
#include "game/network/play/gaNetworkManager.h"

namespace
{
constexpr const char* kEntityName = "ChatConsole";
constexpr const char* kTextName = "NetConsole";
constexpr const char* kBackgroundName = "NetConsoleBackground";
constexpr const char* kLineName = "NetConsoleLine";
constexpr const char* kBackgroundModel = "multiPlayer/console/console";
constexpr const char* kFont = "Fonts/font10/font_small";
constexpr const char* kChatRequestKey = "Network/ChatRequest";
constexpr const char* kLockedKey = "Keyboard/Locked";
constexpr const char* kOwnNameKey = "Settings/Player1Name";
constexpr std::int8_t kTextPriority = 0;
constexpr std::int8_t kBackgroundPriority = 1;
constexpr std::int32_t kClosedMargin = 6;  // screen lines under the stack
constexpr std::int32_t kOpenMargin = 18;   // with the entry's line
constexpr std::int32_t kBackgroundBorder = 6;
constexpr float kEntryDepth = -100.0f;
constexpr int kFirstKey = 32; // Space
constexpr int kLastKey = 96;
// The press sets the guard to 6 and the same step already takes one off, so a held key counts
// again 6 steps after it was taken.
constexpr std::uint8_t kGuardSteps = 6;
// Index 0 lies below kFirstKey, so no character shares this guard.
constexpr int kDeleteGuard = 0;
constexpr std::uint8_t kBlinkEvery = 10; // steps

enKeyboard& keyboard()
{
    return enInputDevices::instance().getKeyboard();
}

// The codes from 32 to 96 also hold punctuation; only digits and capitals pass here, and Space is
// asked for through its own call.
bool reportable(int code)
{
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z');
}

// Mirrors the lock in the broker for readers that look there. The short unlock at the top of
// entry() leaves it alone, so it stays true for as long as the entry is open.
void setLocked(bool locked)
{
    enBroker::instance().setBool(enName(kLockedKey), locked);
}

// The caller must put the result into an enEntityRef; the entity is ended later by kill(), not by
// delete.
enEntity* makeTextEntity(const char* name)
{
    auto* entity = new enEntity;
    entity->setName(enName(name));
    entity->set2d(std::make_unique<en2d>());
    entity->setDrawPriority(kTextPriority);
    return entity;
}

// Prints through the log, as every text part of the game is written; the
// bytes stand as they came (a code the font lacks draws nothing).
void print(en2d& part, const std::string& text)
{
    // The former sink has to come back after the print, or later log output would land in this
    // text part.
    enWriter* before = enLog::swapSink(&part);
    // The text goes in as an argument and not as the format, so a percent sign in a peer's message
    // is printed as it stands.
    logPrintf("%s", text.c_str());
    enLog::setSink(before);
}

// The console counts screen lines down from the top; a 2D part's place is
// counted up from the bottom edge.
void place(en2d& part, float y, float z)
{
    part.matrix.setPosition({0.0f, static_cast<float>(gaNetworkConsole::kBottom) - y, z});
}
} // namespace

gaNetworkConsole::gaNetworkConsole(gaNetworkManager* manager) : enAI(enName(kClassName)), m_manager(manager) {}

gaNetworkConsole::~gaNetworkConsole()
{
    setLocked(false);
    // The keyboard would stay locked for the rest of the game otherwise.
    if (m_open)
        keyboard().unlock();
    // Both are empty when start ended early because the manager was inactive.
    for (enEntity* entity : {m_text.get(), m_background.get()})
    {
        if (entity != nullptr)
            entity->kill();
    }
    for (Line& line : m_lines)
    {
        if (line.entity)
            line.entity->kill();
    }
}

// create() passes no manager, so a console made that way works with the instance.
gaNetworkManager& gaNetworkConsole::manager() const
{
    return m_manager != nullptr ? *m_manager : gaNetworkManager::instance();
}

void gaNetworkConsole::start(enEntity& entity)
{
    // m_started stays false on this path, so a later update does nothing.
    if (!manager().isActive())
    {
        entity.kill();
        return;
    }
    m_started = true;
    entity.setName(enName(kEntityName));
    m_text = makeTextEntity(kTextName);
    auto* background = new enEntity;
    background->setName(enName(kBackgroundName));
    background->setDrawPriority(kBackgroundPriority);
    en3d& model = background->get3d();
    model.transform = geF44m::identity;
    enName modelName;
    modelName.setFromPath(kBackgroundModel);
    model.setModelName(modelName);
    m_background = background;

    enBroker& broker = enBroker::instance();
    broker.setBool(enName(kChatRequestKey), false);
    setLocked(false);
    m_typed.clear();
    m_guards.fill(0);
    for (int i = 0; i < manager().peerCount(); ++i)
        manager().peer(i).messageFlag = false; // old messages are not shown
}

void gaNetworkConsole::update(enEntity&)
{
    if (!m_started)
        return;
    // layout() subtracts from this value, so it must start at the bottom edge again in each step.
    m_targetHeight = kBottom;
    // Before the peers' messages, so a peer's line from the same step goes on top of one typed
    // here.
    entry();
    for (int i = 0; i < manager().peerCount(); ++i)
    {
        gaNetworkPeer& peer = manager().peer(i);
        if (!peer.messageFlag)
            continue;
        // Cleared as the message is taken, so that it gives one line and not one per step.
        peer.messageFlag = false;
        addLine(peer.name, peer.message);
    }
    layout();
}

void gaNetworkConsole::entry()
{
    enKeyboard& keys = keyboard();
    if (!m_open)
    {
        if (keys.isLocked())
            return; // someone else holds the keyboard
        enBroker& broker = enBroker::instance();
        if (broker.getBool(enName(kChatRequestKey)))
        {
            broker.setBool(enName(kChatRequestKey), false);
            m_open = true; // keys count from the next step
        }
        return;
    }
    // A locked keyboard reports no presses, not even to the console, so its own lock is lifted for
    // reading and set again below if the entry stays open.
    keys.unlock();
    readCharacters(keys);
    readDelete(keys);
    // The redraw is what makes the caret blink: without it drawEntry would keep the old text.
    if (++m_blinkTicks % kBlinkEvery == 0)
    {
        ++m_blinkPhase;
        m_redraw = true;
    }
    if (keys.isReturnPressed())
    {
        if (!m_typed.empty())
        {
            const char* own = enBroker::instance().getStringText(kOwnNameKey).getText();
            // A null name is replaced, because a std::string must not be built from a null
            // pointer.
            addLine(own != nullptr ? own : "", m_typed);
            manager().setChatLine(m_typed);
            m_typed.clear();
        }
        // A request raised while the entry was open would otherwise open it again in the next
        // step.
        enBroker::instance().setBool(enName(kChatRequestKey), false);
        close(keys);
    }
    else if (keys.isEscapePressed())
    {
        m_typed.clear();
        close(keys);
    }
    else
    {
        keys.lock();
        setLocked(true);
    }
}

void gaNetworkConsole::readCharacters(enKeyboard& keys)
{
    // Several keys in one step are taken in code order, so Space comes before digits and digits
    // before letters.
    for (int code = kFirstKey; code <= kLastKey; ++code)
    {
        std::uint8_t& guard = m_guards[static_cast<std::size_t>(code)];
        const bool pressed = code == kFirstKey ? keys.isSpacePressed()
                                               : reportable(code) && keys.isCharPressed(static_cast<char>(code));
        if (pressed && guard == 0)
        {
            // At 80 characters the key is dropped, yet its guard still starts.
            if (static_cast<int>(m_typed.size()) < kMaxTyped)
            {
                m_typed.push_back(static_cast<char>(code));
                m_redraw = true;
            }
            guard = kGuardSteps;
        }
        if (guard > 0)
            --guard;
    }
}

void gaNetworkConsole::readDelete(enKeyboard& keys)
{
    std::uint8_t& guard = m_guards[kDeleteGuard];
    // Both asked, so that neither press lingers for another reader.
    const bool deletePressed = keys.isDeletePressed();
    const bool backspacePressed = keys.isBackspacePressed();
    if ((deletePressed || backspacePressed) && guard == 0)
    {
        if (!m_typed.empty())
            m_typed.pop_back();
        guard = kGuardSteps;
        m_redraw = true;
    }
    if (guard > 0)
        --guard;
}

void gaNetworkConsole::close(enKeyboard& keys)
{
    keys.unlock();
    setLocked(false);
    m_open = false;
    m_redraw = true;
}

void gaNetworkConsole::addLine(const std::string& name, const std::string& message)
{
    Line line;
    line.name = name;
    line.message = message;
    line.entity = makeTextEntity(kLineName);
    m_lines.push_front(std::move(line));
    m_redraw = true;
}

void gaNetworkConsole::layout()
{
    for (Line& line : m_lines)
    {
        // The count drops before the test, so a new line passes with 149 down to 0, which makes
        // 150 steps. After that it stays in the deque but adds no height.
        --line.lifetime;
        if (line.lifetime >= 0)
            m_targetHeight -= kLineHeight;
    }
    m_targetHeight -= m_open ? kOpenMargin : kClosedMargin;
    // Smaller is higher: a new line lifts the stack at once, so it has room in the same step. When
    // one line expires, the target goes from 480 - 12 - 6 = 462 to 474 and the stack slides down
    // over 12 steps.
    if (m_targetHeight < m_currentHeight)
    {
        m_currentHeight = m_targetHeight;
        m_redraw = true;
    }
    else if (m_targetHeight > m_currentHeight)
    {
        ++m_currentHeight;
        m_redraw = true;
    }

    std::int32_t y = m_currentHeight;
    if (enEntity* background = m_background.get())
    {
        en3d& model = background->get3d();
        if (y >= kBottom)
        {
            model.flags &= ~en3d::kVisible;
        }
        else
        {
            model.transform.setPosition({0.0f, static_cast<float>(y), 0.0f});
            model.flags |= en3d::kVisible;
            y += kBackgroundBorder;
        }
    }
    if (m_open)
    {
        // The open margin of 18 is the border of 6 plus this line of 12, so the lines below keep
        // their room.
        drawEntry(y);
        y += kLineHeight;
    }
    else
    {
        hide(m_text.get());
    }
    for (auto line = m_lines.begin(); line != m_lines.end();)
    {
        // The newest line is placed first, so the oldest is the one pushed to 480 and removed.
        if (y < kBottom)
        {
            drawLine(*line, y);
            y += kLineHeight;
            ++line;
            continue;
        }
        hide(line->entity.get());
        // Killed before the erase, which drops the reference to the entity.
        if (line->entity)
            line->entity->kill();
        line = m_lines.erase(line);
    }
}

void gaNetworkConsole::drawEntry(std::int32_t y)
{
    // The place is also set only on a redraw; this works because layout() raises the flag whenever
    // the height changes, and close() raises it for the next opening.
    if (!m_redraw)
        return;
    m_redraw = false;
    enEntity* text = m_text.get();
    en2d* part = text != nullptr ? text->get2d() : nullptr;
    if (part == nullptr)
        return;
    part->clearText();
    part->setRunImageBank(enName(kFont));
    // The caret shows in even blink phases.
    if (m_blinkPhase % 2 == 0)
        print(*part, m_typed + "_");
    else if (!m_typed.empty())
        print(*part, m_typed);
    place(*part, static_cast<float>(y), kEntryDepth);
    part->colour = {1.0f, 1.0f, 1.0f, 1.0f};
    part->flags |= en2d::kVisible;
}

void gaNetworkConsole::drawLine(Line& line, std::int32_t y)
{
    enEntity* entity = line.entity.get();
    en2d* part = entity != nullptr ? entity->get2d() : nullptr;
    if (part == nullptr)
        return;
    // The text is printed once, while the place is set in each step because the stack moves.
    if (line.redraw)
    {
        part->clearText();
        part->setRunImageBank(enName(kFont));
        print(*part, "[" + line.name + "] " + line.message);
        part->colour = {line.red, line.green, line.blue, line.alpha};
        part->flags |= en2d::kVisible;
        line.redraw = false;
    }
    place(*part, static_cast<float>(y), 0.0f);
}

void gaNetworkConsole::hide(enEntity* entity)
{
    if (entity != nullptr && entity->get2d() != nullptr)
        entity->get2d()->flags &= static_cast<std::uint8_t>(~en2d::kVisible);
}
