#pragma once

#include "core/geometry/geF3v.h"
#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>
#include <string>

class en2d;
class enParamNode;
class enUIText;
class gaVehicleOutputData;

// What every race HUD widget shares: the "Hud No" parameter that ties it to
// one HUD record, the visibility and car rules of that record, the text
// element in slot 0, one-shot sounds at the effects volume and the race's
// time texts. A widget adds its own parameters through readOwn/writeOwn.
class gaHudWidget : public enAI
{
public:
    static constexpr const char* kHudNoKey = "Hud No";
    static constexpr int kTextSlot = 0;

    explicit gaHudWidget(enName className) : enAI(className) {}

    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;

    std::int32_t getHudNo() const { return m_hudNo; }
    void setHudNo(std::int32_t hud) { m_hudNo = hud; }

    // "%.2d:%.2d:%.2d" of minutes, seconds and hundredths, each truncated
    // toward zero, so a negative time shows negative fields; NaN shows as 0
    // and a time beyond gaShownNumber::kLongestTime as that.
    static std::string timeText(float seconds);
    // A best time or a time to beat: timeText, or kNoTimeText for the
    // stores' "no time" (gaProgress::kNoBestTime and beyond, or NaN).
    static constexpr const char* kNoTimeText = "--:--:--";
    static std::string recordText(float seconds);
    // Queues the sound at "Sound/SFX/Volume" x 0.6.
    static void playSound(enName sound);
    // The pattern formatted with the index, interned.
    static enName indexedPath(const char* pattern, std::int32_t index);
    static enName indexedPath(const char* pattern, std::int32_t first, std::int32_t second);
    // The car's output record, or none.
    static gaVehicleOutputData* outputOf(std::int32_t car);
    // The UI text element in slot 0, or none.
    static enUIText* textOf(enEntity& entity);
    // A message shown while its condition holds: the first shown step keeps
    // the alpha, later ones raise it by the step (up to 1).
    static void raiseShownAlpha(bool& showing, float& alpha, float step);
    // Rows 0 to 2 a turn about the screen's z axis by the angle whose cosine
    // and sine are given; row 3 the position with w = 1.
    static void setTurn(en2d& part, float cosine, float sine, const geF3v& position);

protected:
    virtual void writeOwn(enParamNode&) const {}
    virtual void readOwn(enEntity*, const enParamNode&) {}

    // Kills the entity when the HUD is hidden; true while it is shown.
    bool applyVisibility(enEntity& entity) const;
    // The car the HUD shows.
    std::int32_t hudCar() const;

private:
    std::int32_t m_hudNo = 0;
};
