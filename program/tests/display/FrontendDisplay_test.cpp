// The frontend's widgets drawn by the game's renderer through the OpenGL
// device: buttons from a bank of four flat frames in each look, an open
// popup's rows and arrows, each found at the pixels its numbers give, and
// the menus' backdrop over the whole screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "behaviours/ui/enUIBrokerAccess.h"
#include "behaviours/ui/enUITextButtonAI.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/graphics/enCamera.h"
#include "core/graphics/enImage.h"
#include "core/graphics/enImageBankData.h"
#include "core/graphics/enImageFrameList.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "game/frontend/buttons/gaFrontendEnabledButtonAI.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/scene/gaFrontendSceneEggs.h"
#include "game/race/text/gaLocal.h"
#include "platform/d3d8/d3dBackend.h"
#include "platform/sdl/d3dGlBackend.h"
#include "platform/sdl/d3dGlDevice.h"
#include "program/tests/display/CapturedFrame.h"
#include "program/tests/display/DisplayTestSteps.h"
#include "program/tests/display/GameDisplay.h"
#include "render/frame/wsDxDebugPrimitiveDrawer.h"
#include "render/frame/wsDxGraphics.h"
#include "render/frame/wsDxHardware.h"
#include "render/tests/wsDxModelScene.h"
#include "resources/images/enImagePacker.h"
#include "resources/images/sliceImageFrames.h"

namespace
{
namespace fs = std::filesystem;

// Must match the height of the started root, since pixelRow turns the 2D space upside down with it
// and the camera's viewport takes it too.
constexpr int kScreenHeight = 480;
constexpr int kFrontendTolerance = 6;
// The top byte is masked off because pixels are compared as plain red, green and blue.
constexpr std::uint32_t kFrontendBackground = wsDxHardware::kClearColour & 0xFFFFFF;

// The button bank: four frames of kFrameWidth by kFrameHeight, each one
// flat colour: normal, active, disabled, disabled and active.
constexpr const char* kButtonBank = "Test/ButtonBank";
constexpr std::int32_t kFrameWidth = 64;
constexpr std::int32_t kFrameHeight = 32;
// The index is the code the frame is mapped to. The four colours are far apart, so a widget that
// asks for the wrong frame fails the pixel check.
constexpr std::uint32_t kFrameColours[4] = {0xD02010, 0x20C040, 0x3050E0, 0xE0D030};
// First of a run of handles: four frames take 10 to 13, clear of the font's 20, the arrows' 30 and
// 31 and the backdrop's 40.
constexpr std::uint32_t kFirstFrameTexture = 10;

// The popup's font: every printable character one white block.
constexpr std::int32_t kPopupFont = 1;
constexpr std::int32_t kGlyphWidth = 8;
constexpr std::int32_t kGlyphHeight = 10;
constexpr std::uint32_t kWhiteTexture = 20;
// The arrows' bank: code 0 up (and the selection arrow), code 1 down.
constexpr std::int32_t kArrowWidth = 12;
constexpr std::int32_t kArrowHeight = 8;
constexpr std::uint32_t kArrowColours[2] = {0x30E0A0, 0xA030E0};
constexpr std::uint32_t kFirstArrowTexture = 30;
// The backdrop's bank: 16-pixel frames.
constexpr std::int32_t kBackdropSide = 16;
constexpr std::uint32_t kBackdropColour = 0x3080C0;
constexpr std::uint32_t kBackdropTexture = 40;

// Where a point of the frontend's 2D space (y up) lands: the pixel rows
// count down from the top.
int pixelRow(float y)
{
    // A part at y = 300 has its top at row 480 - 300 = 180. The cast drops any fraction, so the
    // callers pass whole positions.
    return kScreenHeight - static_cast<int>(y);
}

// The colour a flat texel takes through the 2D part's colour: modulated by
// the packed vertex colour, then blended over the background by its alpha.
std::uint32_t frontendLit(std::uint32_t texel, const geF4v& colour)
{
    // Packing through the drawer's own function rounds the colour to eight bits a channel before
    // the sum is done, with alpha in the top byte.
    const std::uint32_t vertex = wsDxDebugPrimitiveDrawer::packColour(colour.x, colour.y, colour.z, colour.w);
    const double alpha = static_cast<double>(vertex >> 24) / 255.0;
    std::uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8)
    {
        // Both factors are channels of 0 to 255, the second scaled to 0 to 1: a texel of 255 under
        // a vertex channel of 204 gives 204.
        const double source = ((texel >> shift) & 0xFF) * (((vertex >> shift) & 0xFF) / 255.0);
        const double under = (kFrontendBackground >> shift) & 0xFF;
        // Red is worked out first and pushed up eight bits by each later channel, so the result is
        // again 0xRRGGBB. A source of 204 at half alpha over a background channel of 0 would come
        // out as 102.
        out = out << 8 | static_cast<std::uint32_t>(std::lround(source * alpha + under * (1.0 - alpha)));
    }
    return out;
}

// Holds what a frame needs from start to capture. A test calls startRenderer, fills the banks,
// builds its entities, calls drawFrame once and then loads the file named in m_capture. The banks
// and textures can't be added before startRenderer, because m_resources is null until then.
class FrontendDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time from overwriting each
        // other's capture.
        m_capture = fs::temp_directory_path() / ("korlan-frontend-" + std::to_string(getpid()) + ".ppm");
        // Set before any test starts the renderer, so that the device finds the path when it is
        // made.
        setenv(d3dGlDevice::kCaptureVariable, ("1:" + m_capture.string()).c_str(), 1);
        d3dSetBackend(&m_backend);
        m_camera.viewportWidth = 640;
        m_camera.viewportHeight = kScreenHeight;
    }
    void TearDown() override
    {
        // Entities go first, while the resources and banks they draw from still exist.
        enEntityManager::instance().clear();
        if (m_resources)
            m_resources->textures.clear(); // while the device lives
        m_root3d.stop();
        // Null when startRenderer stopped early. No maker was replaced then, so there is none to
        // put back.
        if (m_resources)
        {
            // The earlier maker has to be back in place before the remake, or the root would be
            // given the test's scene resources again, which hold addresses of this fixture's
            // banks.
            wsDxResources::installMaker(m_previousMaker);
            wsDxGraphics::instance().remakeResources();
        }
        // The backend is a member of the fixture, so its address must not stay registered after
        // the test.
        d3dSetBackend(nullptr);
        unsetenv(d3dGlDevice::kCaptureVariable);
        enBroker::instance().clear();
        // With an error code the removal doesn't throw, so a capture that can't be removed won't
        // fail the teardown.
        std::error_code ignored;
        fs::remove(m_capture, ignored);
    }

    // A failed ASSERT returns from this function alone, which is why the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    void startRenderer()
    {
        ASSERT_NO_FATAL_FAILURE(m_root3d.start(true));
        wsDxGraphics& root = wsDxGraphics::instance();
        // Installed before remakeResources, so that the resources the root makes next are of the
        // scene kind. The cast below depends on it.
        m_previousMaker = wsDxResources::installMaker([] { return std::make_unique<wsDxSceneResources>(); });
        root.remakeResources();
        m_resources = static_cast<wsDxSceneResources*>(root.resources());
    }

    void addFlatTexture(std::uint32_t handle, std::uint32_t colour)
    {
        // With every texel the same, filtering or a slightly shifted texture coordinate can't
        // change the colour drawn.
        auto image = std::make_unique<enImage>(2, 2);
        // The colour constants carry no alpha, so full opacity is added here.
        image->fill(0xFF000000u | colour);
        m_resources->addTexture(handle, std::move(image));
    }

    // A bank whose codes 0, 1, ... are flat blocks of the colours.
    void addBank(enImageBankData& bank, const char* name, const std::uint32_t* colours, int count,
                 std::uint32_t firstTexture, std::int32_t width, std::int32_t height)
    {
        for (int i = 0; i < count; ++i)
        {
            // Texture, frame and code advance together: for the button bank i = 1 gives texture
            // 11, filled with 0x20C040 and reached by code 1.
            addFlatTexture(firstTexture + static_cast<std::uint32_t>(i), colours[i]);
            const int frame = bank.addFrame(flatBlockFrame(firstTexture + static_cast<std::uint32_t>(i), width, height));
            bank.mapCode(static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(frame));
        }
        // Just the address is stored, so the bank must outlive its use by the resources. The banks
        // are fixture members for that reason.
        m_resources->banks[enName(name).getId()] = &bank;
    }

    // One frame of these entities' 2D parts; the device captures it at its present.
    void drawFrame(const std::vector<enEntity*>& entities)
    {
        // Nothing is ticked here: the entities are drawn in list order with the state that earlier
        // ticks or updates left in them. The camera is set inside the view and before applyView,
        // which puts it to use.
        wsDxHardware& renderer = *wsDxGraphics::instance().renderer();
        renderer.beginFrame(1.0f);
        renderer.beginView();
        renderer.setCamera(&m_camera);
        renderer.applyView();
        for (enEntity* entity : entities)
            renderer.drawEntity(entity, true);
        renderer.endView();
        renderer.endFrame();
    }

    static void expectPixel(const CapturedFrame& frame, const std::string& what, int x, int y, std::uint32_t wanted)
    {
        // The trace names the spot in the failure message. The check below is an EXPECT, so one
        // run reports all the wrong pixels.
        SCOPED_TRACE(what);
        const std::uint32_t got = frame.at(x, y);
        EXPECT_TRUE(CapturedFrame::near(got, wanted, kFrontendTolerance))
            << std::hex << got << " at " << std::dec << x << "," << y << ", wanted " << std::hex << wanted;
    }

    fs::path m_capture;
    d3dGlBackend m_backend;
    wsDxStartedRoot m_root3d; // 640 by 480
    enCamera m_camera;
    // Meaningful only once m_resources is set, as both are filled in startRenderer.
    wsDxResources::Maker m_previousMaker;
    // Not owned: it points into the root's resources. TearDown also reads it as the sign that the
    // renderer was started.
    wsDxSceneResources* m_resources = nullptr;
    enImageBankData m_buttonBank;
    enImageBankData m_fontBank;
    enImageBankData m_arrowBank;
    enImageBankData m_backdropBank;
};

// A screen entity at (x, y) whose 2D part draws from the button bank, with
// a text button in slot 0 and the widget in slot 2.
template <class Widget>
enEntity* frontendButton(float x, float y, std::int32_t id, bool enabled)
{
    auto* entity = new enEntity;
    entity->setGroup(0);
    entity->set2d(std::make_unique<en2d>());
    en2d& part = *entity->get2d();
    part.matrix.setPosition(geF3v(x, y, 0.0f));
    // The same name addBank files the button bank under; the two must agree for the frames to be
    // found.
    part.setRunImageBank(enName(kButtonBank));
    auto face = std::make_unique<enUITextButtonAI>();
    // The element holds nothing but its class name, so the text button runs on its defaults.
    face->readParams(entity, enXmlElement(enName(enUITextButtonAI::kClassName)));
    entity->setAI(0, std::move(face));
    auto widget = std::make_unique<Widget>();
    enXmlElement element{enName(Widget::kClassName)};
    // The node writes into the element it wraps, so the values set through it are what readParams
    // sees below. They have to be set before that call.
    enParamNode node(&element);
    node.setInt("Button ID", id);
    node.setBool("Enabled", enabled);
    node.setBool("Pulse", true);
    widget->readParams(entity, element);
    entity->setAI(2, std::move(widget));
    return entity;
}

TEST_F(FrontendDisplay, EachButtonLookShowsItsFrameThroughIts2dColour)
{
    ASSERT_NO_FATAL_FAILURE(startRenderer());
    addBank(m_buttonBank, kButtonBank, kFrameColours, 4, kFirstFrameTexture, kFrameWidth, kFrameHeight);

    constexpr float kRowY = 300.0f;
    constexpr std::int32_t kActiveId = 5;
    // Row i describes buttons[i], so the two lists must keep the same order. The "inactive" row
    // expects frame 0 like the normal one; what sets it apart is its colour.
    const struct
    {
        const char* look;
        float x;
        int frame;
    } looks[] = {{"normal", 40.0f, 0}, {"active", 180.0f, 1}, {"disabled", 320.0f, 2}, {"inactive", 460.0f, 0}};
    std::vector<enEntity*> buttons = {
        frontendButton<gaFrontendStandardButtonAI>(looks[0].x, kRowY, 7, true),
        frontendButton<gaFrontendStandardButtonAI>(looks[1].x, kRowY, kActiveId, true),
        frontendButton<gaFrontendStandardButtonAI>(looks[2].x, kRowY, 8, false),
        frontendButton<gaFrontendEnabledButtonAI>(looks[3].x, kRowY, 9, true),
    };
    // The ids differ, so this picks out the second button alone. It comes before the ticks because
    // the widgets choose their frames during them.
    enUIBrokerAccess::instance().setActive(kActiveId);
    // The widgets ask for their frames; the text buttons draw them a step later.
    for (int step = 0; step < 3; ++step)
        enEntityManager::instance().tick();
    ASSERT_NO_FATAL_FAILURE(drawFrame(buttons));

    CapturedFrame frame;
    ASSERT_TRUE(frame.load(m_capture.string())) << "no capture of the first frame";
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        // Read from the part instead of written as a constant, because the pulse changes the
        // active button's alpha. No tick may come between the draw and this line.
        const geF4v& colour = buttons[i]->get2d()->colour;
        const int left = static_cast<int>(looks[i].x);
        const int top = pixelRow(kRowY);
        // The frame hangs down and right from the part's position: for the first button the centre
        // is x = 40 + 32 = 72, y = 180 + 16 = 196.
        expectPixel(frame, std::string(looks[i].look) + " centre", left + kFrameWidth / 2, top + kFrameHeight / 2,
                    frontendLit(kFrameColours[looks[i].frame], colour));
        // The frame fills rows 180 to 211, so row 215 shows background unless it is drawn too
        // tall.
        expectPixel(frame, std::string(looks[i].look) + " below", left + kFrameWidth / 2, top + kFrameHeight + 3,
                    kFrontendBackground);
    }
    // What the looks were: white but for the inactive grey, the active one pulsing.
    EXPECT_LT(buttons[1]->get2d()->colour.w, 1.0f);
    // With this grey and alpha, the normal frame's red of 208 becomes about 83 and then adds about
    // 67 to a fifth of the background.
    EXPECT_FLOAT_EQ(buttons[3]->get2d()->colour.x, 0.4f);
    EXPECT_FLOAT_EQ(buttons[3]->get2d()->colour.w, 0.8f);
}

TEST_F(FrontendDisplay, AnOpenPopupLightsItsRowsAndArrows)
{
    ASSERT_NO_FATAL_FAILURE(startRenderer());
    const std::uint32_t white = 0xFFFFFF;
    addFlatTexture(kWhiteTexture, white);
    // One frame serves every character, so the checks depend on where the text lies and not on
    // which letters it holds.
    const int block = m_fontBank.addFrame(flatBlockFrame(kWhiteTexture, kGlyphWidth, kGlyphHeight));
    for (int code = 32; code < 127; ++code)
        m_fontBank.mapCode(static_cast<std::uint16_t>(code), static_cast<std::uint16_t>(block));
    // Filed under the name gaLocal gives for this font number, so that looking the font up by
    // number ends at the test's blocks.
    m_resources->banks[enName(gaLocal::instance().fontName(kPopupFont)).getId()] = &m_fontBank;
    addBank(m_arrowBank, gaFrontendPopupAI::kArrowBank, kArrowColours, 2, kFirstArrowTexture, kArrowWidth,
            kArrowHeight);

    // Five choices, three rows shown, the fourth chosen: rows 1 to 3.
    enStringList choices;
    for (const char* text : {"A", "B", "C", "D", "E"})
        choices.emplace_back(text);
    enBroker& broker = enBroker::instance();
    broker.setStringList(enName("Test/Choices"), std::move(choices));
    // Counted from zero, so 3 chooses "D". With rows 1 to 3 shown it lies at 3 - 1 = 2, the third
    // row on the screen.
    broker.setInt(enName("Test/Choice"), 3);
    auto* tiles = new enEntity;
    // The popup is given this entity by name, in the "Tiles" parameter below.
    tiles->setName(enName("Tiles"));
    tiles->set2d(std::make_unique<en2d>());
    constexpr float kMenuX = 120.0f, kMenuY = 300.0f, kArrowX = 200.0f, kUpY = 10.0f, kDownY = -60.0f;
    auto* owner = new enEntity;
    owner->set2d(std::make_unique<en2d>());
    owner->get2d()->matrix.setPosition(geF3v(kMenuX, kMenuY, 0.0f));
    auto popup = std::make_unique<gaFrontendPopupAI>();
    enXmlElement element{enName(gaFrontendPopupAI::kClassName)};
    enParamNode node(&element);
    node.setInt("Button ID", 2);
    node.setString("StringList*", enName("Test/Choices"));
    node.setString("Value*", enName("Test/Choice"));
    node.setString("Tiles", enName("Tiles"));
    node.setInt("Font", kPopupFont);
    node.setInt("Height", 3);
    node.setFloat("Arrow X Offset", kArrowX);
    node.setFloat("Up Arrow Y Offset", kUpY);
    node.setFloat("Down Arrow Y Offset", kDownY);
    node.setBool("ShowSelected", true);
    popup->readParams(owner, element);
    // Taken before the move into the slot empties the unique_ptr; the object itself stays where it
    // is.
    gaFrontendPopupAI* menu = popup.get();
    owner->setAI(2, std::move(popup));
    // The same number as the popup's "Button ID". It and the control are set before the single
    // update that has to open the popup.
    enUIBrokerAccess::instance().setActive(2);
    enUIBrokerAccess::instance().setControl(4);
    menu->update(*owner);
    ASSERT_TRUE(menu->isOpen());
    ASSERT_NO_FATAL_FAILURE(drawFrame({menu->getMenu(), menu->getUpArrow(), menu->getDownArrow(),
                                       menu->getSelectionArrow()}));

    CapturedFrame frame;
    ASSERT_TRUE(frame.load(m_capture.string())) << "no capture of the first frame";
    // Row i's text hangs from (menu x, menu y + 20 - 15 i); the chosen row is the third.
    const int column = static_cast<int>(kMenuX) + kGlyphWidth / 2;
    // Row 0 starts at pixel row 480 - 320 = 160 and has its middle at 165; row 2 starts at 190 and
    // has its middle at 195.
    const auto rowMiddle = [](int row) { return pixelRow(kMenuY + 20.0f - 15.0f * static_cast<float>(row)) + kGlyphHeight / 2; };
    expectPixel(frame, "first row, not chosen", column, rowMiddle(0), frontendLit(white, geF4v(0.8f, 0.8f, 0.5f, 1.0f)));
    expectPixel(frame, "chosen row", column, rowMiddle(2), white);
    // Row 0 fills pixel rows 160 to 169 and row 1 starts at 175, so 165 + 5 + 2 = 172 lies in the
    // gap.
    expectPixel(frame, "between rows", column, rowMiddle(0) + kGlyphHeight / 2 + 2, kFrontendBackground);
    // 195 + 10 = 205 is where a fourth row would start, so this also shows that no more than three
    // are drawn.
    expectPixel(frame, "below the last row", column, rowMiddle(2) + kGlyphHeight, kFrontendBackground);

    // The selection arrow, a quarter turn, hangs left of (menu x - 20, menu y + 20 + the row's y):
    // its width runs down the screen, its height to the left.
    const float arrowX = kMenuX - 20.0f;
    // The bracket is the chosen row's own y, 20 - 15 * 2 = -10, which puts the arrow at y = 310,
    // pixel row 170.
    const float arrowY = kMenuY + 20.0f + (20.0f - 30.0f);
    // Turned, the arrow covers x from 92 to 99 and rows 170 to 181, so its middle is near (96,
    // 176).
    expectPixel(frame, "selection arrow", static_cast<int>(arrowX) - kArrowHeight / 2,
                pixelRow(arrowY) + kArrowWidth / 2, kArrowColours[0]);
    // x = 103 lies between the arrow's edge at 100 and the text at 120. An arrow that wasn't
    // turned would reach over it.
    expectPixel(frame, "right of the selection arrow", static_cast<int>(arrowX) + 3, pixelRow(arrowY) + kArrowWidth / 2,
                kFrontendBackground);
    expectPixel(frame, "up arrow", static_cast<int>(kMenuX + kArrowX) + kArrowWidth / 2,
                pixelRow(kMenuY + kUpY) + kArrowHeight / 2, kArrowColours[0]);
    // y = 300 - 60 = 240 is pixel row 240, so the middle is (326, 244). The second colour tells
    // this arrow from the up arrow, whose middle is (326, 174).
    expectPixel(frame, "down arrow", static_cast<int>(kMenuX + kArrowX) + kArrowWidth / 2,
                pixelRow(kMenuY + kDownY) + kArrowHeight / 2, kArrowColours[1]);
}
TEST_F(FrontendDisplay, TheMenusBackdropReachesEveryEdgeOfTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(startRenderer());
    addFlatTexture(kBackdropTexture, kBackdropColour);
    // One frame cut and packed as a picture bank's frames are.
    std::vector<std::unique_ptr<enImagePage>> pieces;
    // The image is left unfilled because only its size counts here: the colour comes from the flat
    // texture whose handle is passed to addTriangles.
    enImagePacker().pack(*wholeImageFrame(enImage(kBackdropSide, kBackdropSide)), pieces);
    // The lines below use the first piece alone, so a picture cut into several would leave part of
    // the frame out.
    ASSERT_EQ(pieces.size(), 1u);
    enImageFrameList frameList;
    pieces[0]->addTriangles(frameList, kBackdropTexture);
    // The backdrop is expected to draw code 0, the one code this bank maps.
    m_backdropBank.mapCode(0, static_cast<std::uint16_t>(m_backdropBank.addFrame(frameList)));
    m_resources->banks[enName(gaFrontendSceneEggs::kBackdropBank).getId()] = &m_backdropBank;

    enEggList list;
    gaFrontendSceneEggs::addBackdrop(list, {0, 0});
    const enEgg* egg = list.findEgg("Backdrop");
    ASSERT_NE(egg, nullptr);
    enEntity* backdrop = egg->hatch();
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NO_FATAL_FAILURE(drawFrame({backdrop}));

    CapturedFrame frame;
    ASSERT_TRUE(frame.load(m_capture.string())) << "no capture of the first frame";
    const int right = 639;
    const int bottom = kScreenHeight - 1;
    // Corners and edge middles use the last column and row, 639 and 479, so a backdrop one pixel
    // short shows the clear colour there.
    const struct
    {
        const char* where;
        int x, y;
    } edges[] = {{"top left", 0, 0},          {"top right", right, 0},       {"bottom left", 0, bottom},
                 {"bottom right", right, bottom}, {"right middle", right, 240}, {"bottom middle", 320, bottom},
                 {"middle", 320, 240}};
    // A single 16-pixel frame spans a fortieth of the width and a thirtieth of the height, so
    // these points match only if the backdrop spreads it over the screen, untinted.
    for (const auto& edge : edges)
        expectPixel(frame, edge.where, edge.x, edge.y, kBackdropColour);
}
} // namespace
