#pragma once
// The chat console of a network race: a text entry at the bottom of the
// screen that opens on Network/ChatRequest, a stack of recent lines above it
// (typed ones and the peers' messages, "[name] text", newest on top, 150
// steps each) and a background that slides up as lines come and down as
// they expire. A typed line goes to the network manager, which sends it
// with the next car packets. While the entry is open the console holds the
// keyboard (Keyboard/Locked), so the game's other readers see no keys.
// Its entity is named "ChatConsole"; no parameters.

#include "framework/entities/enAI.h"
#include "framework/entities/enEntityRef.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class enKeyboard;
class gaNetworkManager;

class gaNetworkConsole : public enAI
{
public:
    static constexpr const char* kClassName = "gaNetworkConsole";
    static constexpr int kMaxTyped = 80;            // characters
    static constexpr std::int32_t kBottom = 480;     // screen lines; smaller is higher
    static constexpr std::int32_t kLineHeight = 12;  // screen lines
    static constexpr std::int32_t kLineLifetime = 150; // steps

    struct Line
    {
        std::string name;
        std::string message;
        float red = 0.9f, green = 0.9f, blue = 0.9f, alpha = 1.0f;
        std::int32_t lifetime = kLineLifetime; // steps
        bool redraw = true;
        enEntityRef entity; // "NetConsoleLine"
    };

    // The manager whose peers and chat line it serves; none: the instance.
    explicit gaNetworkConsole(gaNetworkManager* manager = nullptr);
    ~gaNetworkConsole() override;

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaNetworkConsole>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    bool isOpen() const { return m_open; }
    const std::string& typed() const { return m_typed; }
    std::int32_t currentHeight() const { return m_currentHeight; }
    std::int32_t targetHeight() const { return m_targetHeight; }
    // Newest first.
    const std::deque<Line>& lines() const { return m_lines; }
    enEntity* textEntity() const { return m_text.get(); }
    enEntity* backgroundEntity() const { return m_background.get(); }

private:
    gaNetworkManager& manager() const;
    void entry();
    void readCharacters(enKeyboard& keyboard);
    void readDelete(enKeyboard& keyboard);
    void close(enKeyboard& keyboard);
    void addLine(const std::string& name, const std::string& message);
    void layout();
    void drawEntry(std::int32_t y);
    void drawLine(Line& line, std::int32_t y);
    void hide(enEntity* entity);

    std::array<std::uint8_t, 256> m_guards{}; // steps per key code; entry 0 serves Delete and Backspace
    std::string m_typed;                      // at most kMaxTyped characters
    bool m_open = false;
    bool m_redraw = false;
    std::uint8_t m_blinkTicks = 0;
    std::uint8_t m_blinkPhase = 0;
    std::int32_t m_targetHeight = kBottom;
    std::int32_t m_currentHeight = kBottom;
    bool m_started = false;
    enEntityRef m_text;       // "NetConsole"
    enEntityRef m_background; // "NetConsoleBackground"
    std::deque<Line> m_lines; // newest first
    gaNetworkManager* m_manager;
};
