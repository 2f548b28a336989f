#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>

// A box of width by height tiles drawn from a tile sheet: the sheet's
// bottom row gives the box's top row, its middle row the middle rows and
// its top row the bottom row, each as a first, repeated middle and last
// tile. A second sheet shows while the element has the focus. Sizes read
// from data are held to 256 tiles a side (the box and its sheet), so an
// update draws at most 65,536 tiles.
class enUITileBox : public enAI
{
public:
    static constexpr const char* kClassName = "enUITileBox";

    enUITileBox();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

private:
    void drawRow(enEntity& entity, std::int32_t sheetRow, float y);

    std::int32_t m_elementId = 0;
    enName m_bank;
    enName m_activeBank;
    std::int32_t m_width = 3;   // tiles
    std::int32_t m_height = 3;  // tiles
    std::int32_t m_columns = 3; // tiles per row of the sheet
    std::int32_t m_rows = 3;    // rows of the sheet
};
