#pragma once

#include "core/text/enWriter.h"
#include "core/geometry/geF44m.h"
#include "core/geometry/geF4v.h"
#include "framework/entities/en2dRun.h"
#include "framework/entities/enPoseKeeper.h"

#include <cstdint>
#include <memory>
#include <vector>

class enImageBankData;

// The optional 2D part of an entity: a text or a sprite from an image bank,
// on the screen or in the world, as a list of runs that is never empty.
// As a log writer it appends what is printed to the last run, one code per
// byte. Every change of the text raises the text revision, so drawing code
// can tell when to rebuild; appends cost amortised O(1).
class en2d : public enWriter
{
public:
    // Flag bits.
    static constexpr std::uint8_t kVisible = 1u << 0;
    static constexpr std::uint8_t kZBuffered = 1u << 1;
    static constexpr std::uint8_t kInterpolated = 1u << 2;
    static constexpr std::uint8_t kReservedBit3 = 1u << 3; // no user; reset clears it
    // Draw modes.
    static constexpr std::int32_t kDrawIn3d = 0;
    static constexpr std::int32_t kDrawOnView = 1;
    static constexpr std::int32_t kDrawOnFrame = 2;
    static constexpr int kRenderWordCount = 4;

    en2d();
    ~en2d() override;

    en2d(const en2d&) = delete;
    en2d& operator=(const en2d&) = delete;

    // One empty run, identity matrix, white, default render settings, no
    // controller; the text revision goes up by one.
    void reset();

    // Nothing to forget: the runs are the content.
    void clear() override {}
    void write(const char* text) override { appendText(text); }
    // Each byte as its unsigned value becomes one code of the last run;
    // returns the new text revision.
    std::int32_t appendText(const char* text);
    std::int32_t appendCode(std::uint16_t code);
    // False, with code -1, when the last run has no codes.
    bool lastCode(std::int32_t& code) const;
    // Keeps only the first run, without codes but with its settings.
    std::int32_t clearText();

    // Each changes the last run; a run that already has codes is first
    // followed by a new one with the same settings and no codes.
    void setRunImageBank(enName bank);
    void setRunStyle(std::int32_t style);
    void setRunColour(float red, float green, float blue, float alpha);
    // Also makes the run start at its own position again.
    void setRunPosition(float x, float y, float z);

    const std::vector<en2dRun>& getRuns() const { return m_runs; }
    std::int32_t getTextRevision() const { return m_textRevision; }
    std::int32_t getAppearanceRevision() const { return m_appearanceRevision; }
    // For UI colour changes and hatching.
    void raiseAppearanceRevision() { ++m_appearanceRevision; }

    enPoseKeeper* getController() const { return m_controller.get(); }
    void setController(std::unique_ptr<enPoseKeeper> controller) { m_controller = std::move(controller); }

    // The renderer's data of this part's image bank; none without a renderer.
    const enImageBankData* getImageBankData();

    geF4v colour{1.0f, 1.0f, 1.0f, 1.0f}; // multiplies every run's colour
    geF44m matrix = geF44m::identity;     // placement; position in row 3
    std::int32_t renderWord = 0;
    std::int32_t drawMode = kDrawOnView;
    // The third and fourth are the billboard settings.
    std::int32_t renderWords[kRenderWordCount] = {0, 4, 0, 0};
    std::uint8_t flags = kVisible | kInterpolated;
    float renderValue = 5.0f;

private:
    en2dRun& runToChange();
    std::int32_t textChanged() { return ++m_textRevision; }

    std::vector<en2dRun> m_runs;
    std::unique_ptr<enPoseKeeper> m_controller;
    std::int32_t m_textRevision = -2; // reset in the constructor makes it -1
    std::int32_t m_appearanceRevision = -2;
};
