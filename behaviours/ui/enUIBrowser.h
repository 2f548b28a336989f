#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>

// A scrolling list of broker strings with one selected line (white, the
// others pale yellow), stepped with up and down while it has the focus.
// The view scrolls just enough to keep the selection shown, and starts at
// the top again when the list is replaced.
class enUIBrowser : public enAI
{
public:
    static constexpr const char* kClassName = "enUIBrowser";

    enUIBrowser();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

private:
    void input();
    void draw(enEntity& entity);

    std::int32_t m_elementId = 0;
    std::int32_t m_onAccept = 0;
    std::int32_t m_onBack = 0;
    std::int32_t m_fontNo = 0;
    std::int32_t m_rows = 5;
    float m_scale = 1.0f;
    enName m_indexKey;
    enName m_listKey;
    std::int32_t m_rowSpacing = 0;
    std::int32_t m_scrollOffset = 0; // index of the first line shown
    // The list seen at the last draw: the value's address and revision,
    // since a replaced list may reuse the address.
    const void* m_lastList = nullptr;
    std::int32_t m_lastRevision = -1;
};
