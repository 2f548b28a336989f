/*
 * Hands the graphics folder to one static builder, whose counts therefore outlive each command
 * object.
 */
#include "editor/commands/wsMainCmdBuildData.h"

#include "core/files/enDataFolders.h"

wsBuildData& wsMainCmdBuildData::builder()
{
    static wsBuildData builder(wsBuildData::resourceLoaders());
    return builder;
}

bool wsMainCmdBuildData::run()
{
    builder().run(enDataFolders::instance().getGxPath());
    return true;
}
