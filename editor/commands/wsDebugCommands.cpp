/*
 * Turns a command's class name into a new object that the caller owns. The name is compared with
 * each class's kClassName in turn, and the variant and owner are handed on only to the
 * constructors that take them.
 */
#include "editor/commands/wsDebugCommands.h"

#include "editor/commands/teViewModel.h"
#include "editor/commands/wsMainCmdAudio.h"
#include "editor/commands/wsMainCmdBuildData.h"
#include "editor/commands/wsMainCmdDovric.h"
#include "editor/commands/wsMainCmdDump.h"
#include "editor/commands/wsMainCmdEmpty.h"
#include "editor/commands/wsMainCmdHitTestLine.h"
#include "editor/commands/wsMainCmdMusic.h"
#include "editor/commands/wsMainCmdPelmar.h"
#include "editor/commands/wsMainCmdVideo.h"
#include "editor/commands/wsMainCmdViewModel.h"

#include <cstring>

std::unique_ptr<wsMainCmd> wsDebugCommands::make(const char* className, int variant, const wsWindow* owner)
{
    if (!className)
        return nullptr;
    // Compares the text, case included; comparing the pointers would depend on where the caller's
    // string is stored.
    const auto is = [className](const char* name) { return std::strcmp(className, name) == 0; };
    if (is(wsMainCmdMusic::kClassName))
        return std::make_unique<wsMainCmdMusic>(variant, owner);
    // The variant is not checked here: an unknown one still makes a command, whose run then does
    // nothing.
    if (is(wsMainCmdAudio::kClassName))
        return std::make_unique<wsMainCmdAudio>(variant, owner);
    if (is(wsMainCmdVideo::kClassName))
        return std::make_unique<wsMainCmdVideo>(owner);
    // Matched by kClassName because this class gives its base the name "?", as wsMainCmdBuildData
    // does, which could not tell the two apart.
    if (is(wsMainCmdEmpty::kClassName))
        return std::make_unique<wsMainCmdEmpty>();
    if (is(teViewModel::kClassName))
        return std::make_unique<teViewModel>(variant);
    if (is(wsMainCmdPelmar::kClassName))
        return std::make_unique<wsMainCmdPelmar>();
    if (is(wsMainCmdDovric::kClassName))
        return std::make_unique<wsMainCmdDovric>();
    if (is(wsMainCmdDump::kClassName))
        return std::make_unique<wsMainCmdDump>(variant);
    if (is(wsMainCmdHitTestLine::kClassName))
        return std::make_unique<wsMainCmdHitTestLine>(variant);
    if (is(wsMainCmdViewModel::kClassName))
        return std::make_unique<wsMainCmdViewModel>(owner);
    if (is(wsMainCmdBuildData::kClassName))
        return std::make_unique<wsMainCmdBuildData>();
    return nullptr;
}
