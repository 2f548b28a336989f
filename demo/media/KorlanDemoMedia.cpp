#include "demo/media/KorlanDemoMedia.h"

#include "demo/media/DemoFonts.h"
#include "demo/media/DemoHelpTexts.h"
#include "demo/media/DemoHudPictures.h"
#include "demo/media/DemoMediaPaths.h"
#include "demo/media/DemoMenuPictures.h"
#include "demo/media/DemoModels.h"
#include "demo/media/DemoMusic.h"
#include "demo/media/DemoPictureBanks.h"
#include "demo/media/DemoPictureFrames.h"
#include "demo/media/DemoSounds.h"
#include "demo/media/DemoVideos.h"
#include "demo/media/KorlanTitlePicture.h"
#include "game/frontend/scene/gaFrontendMenuScenes.h"

#include <filesystem>
#include <set>
#include <string>

namespace
{
// The demo scene's glyph, which the demo data draws before its media.
constexpr const char* kBankDrawnBefore = "Fonts/Demo";

// The banks drawn by their own writers first, then the fonts, the title's
// picture and the plain banks.
bool writePictures(const std::string& root)
{
    // Lower case: one bank a name, however spelt. A picture an earlier run
    // left is drawn again (the demo's glyph alone is drawn before this).
    std::set<std::string> written{demoLowered(kBankDrawnBefore)};
    if (!writeDemoMenuPictures(root, written) || !writeDemoHudPictures(root, written) ||
        !writeDemoFonts(root, written))
        return false;
    const std::string title = std::string("DataGX/") + gaFrontendMenuScenes::kTitlePictureBank;
    if (!writeDemoGxi(std::filesystem::path(demoFoldedPath(root, title).string() + ".gxp"), KorlanTitlePicture::draw()))
        return false;
    written.insert(demoLowered(gaFrontendMenuScenes::kTitlePictureBank));
    return writeDemoPictureBanks(root, written);
}
} // namespace

bool writeDemoMedia(const std::string& root)
{
    return writePictures(root) && writeDemoModels(root) && writeDemoSounds(root) && writeDemoMusic(root) &&
           writeDemoVideos(root) && writeDemoHelpTexts(root);
}
