/*
 * Writes the editors' help texts under the data root, one file for each row of a table that pairs
 * an editor class's path constant with its text. Each path goes through demoFoldedPath, so a text
 * replaces a file already there under another case instead of landing beside it.
 */
#include "demo/media/DemoHelpTexts.h"

#include "demo/files/DemoFiles.h"
#include "demo/media/DemoMediaPaths.h"
#include "editor/broker/wsBrokerEditor.h"
#include "editor/egg/wsEggEditor.h"
#include "editor/markers/wsMarkerEditor.h"
#include "editor/particle/wsParticleEditor.h"

#include <string_view>

namespace
{
struct HelpText
{
    const char* path;
    const char* text;
};
constexpr HelpText kHelpTexts[] = {
    {wsEggEditor::kHelpFile, "Egg Editor\r\nPick an egg in the list or the view, change its values in the dialog and\r\n"
                             "store the scene from the scene-file menu.\r\n"},
    {wsMarkerEditor::kHelpPath, "Marker Editor\r\nPick a marker list, then add, move or delete its markers in the "
                                "view.\r\n"},
    {wsBrokerEditor::kHelpPath, "Broker Editor\r\nBrowse the broker's values by path, change one and save it with "
                                "its game file.\r\n"},
    {wsParticleEditor::kHelpPath, "Particle Editor\r\nPick a particle record, change its values and watch the "
                                  "emitter; save the records with the game file.\r\n"},
};
} // namespace

bool writeDemoHelpTexts(const std::string& root)
{
    for (const HelpText& help : kHelpTexts)
    {
        // The view's length stops before the terminating null, so the null stays out of the file.
        const std::string_view text(help.text);
        // The first failed write ends the loop; the files of earlier rows stay on disk.
        if (!writeDemoFile(demoFoldedPath(root, help.path).string(), text.data(), text.size()))
            return false;
    }
    return true;
}
