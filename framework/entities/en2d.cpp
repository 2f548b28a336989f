/*
 * Builds up a text as runs of codes that share settings. Text goes to the last run, and the run
 * setters go through runToChange, which opens a new run only when the last one already has codes.
 * Code here calls back() on the list unchecked, so at least one run must remain at all times.
 */
#include "framework/entities/en2d.h"

#include "core/graphics/enHardwareServices.h"

namespace
{

constexpr float kDefaultRenderValue = 5.0f;
constexpr std::int32_t kDefaultRenderWords[en2d::kRenderWordCount] = {0, 4, 0, 0};
constexpr std::uint8_t kResetFlagsSet = en2d::kVisible | en2d::kInterpolated;
constexpr std::uint8_t kResetFlagsCleared = en2d::kZBuffered | en2d::kReservedBit3;

} // namespace

en2d::en2d()
{
    reset();
}

en2d::~en2d() = default;

void en2d::reset()
{
    m_runs.clear();
    m_runs.emplace_back();
    matrix = geF44m::identity;
    colour = {1.0f, 1.0f, 1.0f, 1.0f};
    renderWord = 0;
    drawMode = kDrawOnView;
    for (int i = 0; i < kRenderWordCount; ++i)
        renderWords[i] = kDefaultRenderWords[i];
    // Only the low four bits are forced and the upper four survive: 0xFA becomes 0xFF after the OR
    // and 0xF5 after the mask.
    flags = static_cast<std::uint8_t>((flags | kResetFlagsSet) & ~kResetFlagsCleared);
    renderValue = kDefaultRenderValue;
    m_controller.reset();
    textChanged();
}

std::int32_t en2d::appendText(const char* text)
{
    if (text != nullptr)
    {
        std::vector<std::uint16_t>& codes = m_runs.back().codes;
        // The cast prevents sign extension where char is signed: byte 0xE9 is stored as 0x00E9,
        // not 0xFFE9.
        for (const char* c = text; *c != '\0'; ++c)
            codes.push_back(static_cast<unsigned char>(*c));
    }
    return textChanged();
}

std::int32_t en2d::appendCode(std::uint16_t code)
{
    m_runs.back().codes.push_back(code);
    return textChanged();
}

bool en2d::lastCode(std::int32_t& code) const
{
    const std::vector<std::uint16_t>& codes = m_runs.back().codes;
    if (codes.empty())
    {
        code = -1;
        return false;
    }
    code = codes.back();
    return true;
}

std::int32_t en2d::clearText()
{
    // Only ever shrinks the list, since it holds at least one run.
    m_runs.resize(1);
    m_runs.front().codes.clear();
    return textChanged();
}

en2dRun& en2d::runToChange()
{
    // An empty last run is reused, so setting colour and then style after "ab" adds one run, not
    // two.
    if (!m_runs.back().codes.empty())
    {
        en2dRun next;
        // This reference points into m_runs and may dangle after the push_back below, so the
        // settings are copied first.
        const en2dRun& current = m_runs.back();
        next.imageBank = current.imageBank;
        next.position = current.position;
        next.colour = current.colour;
        next.style = current.style;
        next.follows = true;
        m_runs.push_back(std::move(next));
    }
    return m_runs.back();
}

void en2d::setRunImageBank(enName bank)
{
    runToChange().imageBank = bank;
}

void en2d::setRunStyle(std::int32_t style)
{
    runToChange().style = style;
}

void en2d::setRunColour(float red, float green, float blue, float alpha)
{
    runToChange().colour = {red, green, blue, alpha};
}

void en2d::setRunPosition(float x, float y, float z)
{
    en2dRun& run = runToChange();
    run.position = {x, y, z};
    run.follows = false;
}

const enImageBankData* en2d::getImageBankData()
{
    return enHardwareServices::instance().getRenderer().getImageBankData(this);
}
