/*
 * Gives UI code one access point for texts, with a built-in fallback, so get has an object to
 * return even before anything is installed.
 */
#include "behaviours/ui/enUILocalTexts.h"

#include "framework/app/wsAbsentNotice.h"

namespace
{
constexpr const char* kAbsentLine = "enUILocalTexts: no localised texts installed\n";

class enUIAbsentTexts : public enUILocalTexts
{
public:
    const char* text(std::int32_t) override { return absent(); }
    const char* textVariant(std::int32_t, std::int32_t) override { return absent(); }
    const char* fontName(std::int32_t) override { return absent(); }

private:
    const char* absent()
    {
        m_notice.report(kAbsentLine);
        return "";
    }

    wsAbsentNotice m_notice;
};

enUIAbsentTexts g_absent;
enUILocalTexts* g_installed = nullptr;
}

enUILocalTexts& enUILocalTexts::get()
{
    return g_installed ? *g_installed : g_absent;
}

void enUILocalTexts::install(enUILocalTexts* texts)
{
    // Only the pointer is kept, so pass null before the installed object is destroyed.
    g_installed = texts;
}

enName enUILocalTexts::textAsBank(std::int32_t id)
{
    enName bank;
    bank.setFromPath(text(id));
    return bank;
}
