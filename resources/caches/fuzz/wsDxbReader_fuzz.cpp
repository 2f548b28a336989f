// The ".dxb" image-bank cache from any bytes: a bank or none, never a crash
// or an allocation the bytes do not pay for; a bank's sizes stay in range.
#include "core/files/enByteReader.h"
#include "core/graphics/enImageBankData.h"
#include "core/tests/enFuzzSeeds.h"
#include "resources/caches/wsDxbReader.h"
#include "resources/caches/wsDxbWriter.h"
#include "resources/images/enImageBank.h"

#include <algorithm>
#include <iterator>
#include <string>

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    enImageBank bank;
    bank.map[-3] = 1;
    bank.map[65] = 0;
    for (int frame = 0; frame < 2; ++frame)
    {
        enImageFrameList& list = bank.frames.emplace_back();
        for (std::uint32_t piece = 1; piece <= 2; ++piece)
        {
            enImageFramePart part;
            part.texture = piece;
            const std::int32_t corners[6] = {-3, -20, 27, -20, -3, 0};
            std::copy(std::begin(corners), std::end(corners), part.corners);
            part.uv[2] = 0.5f;
            list.add(part);
        }
    }
    const wsDxbWriter writer([](std::uint32_t handle) {
        return enName(("fonts\\my.font_000_00" + std::to_string(handle)).c_str());
    });
    return {writer.encode(bank)};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    enByteReader in(data, size);
    const std::unique_ptr<enImageBank> bank =
        wsDxbReader([](enName name) { return static_cast<std::uint32_t>(name.getId()); }).parse(in, "datagx\\");
    if (!bank)
        return 0;
    // What the game does with a bank next: frame sizes, then text widths.
    enImageBankData bankData;
    for (const enImageFrameList& frame : bank->frames)
        bankData.addFrame(frame);
    for (const auto& [key, frame] : bank->map)
        bankData.mapCode(static_cast<std::uint16_t>(key), static_cast<std::uint16_t>(frame));
    std::string text;
    for (int code = 0; code < 256; ++code)
        text += static_cast<char>(code == 0 ? ' ' : code);
    std::int32_t width = 0;
    std::int32_t height = 0;
    bankData.measureText(text.c_str(), width, height);
    return 0;
}
