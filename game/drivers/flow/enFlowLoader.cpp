/*
 * Serves flow and direction grids by name through one template, which both getters call with their
 * own cache slot, file extension and reader, so the two kinds follow the same rules without
 * evicting each other. The reference handed out points into the slot, so it ends when another name
 * of that kind is loaded or dropGrids runs.
 */
#include "game/drivers/flow/enFlowLoader.h"

#include "core/files/enDataFolders.h"
#include "core/files/enFilePath.h"
#include "core/text/enLog.h"
#include "framework/flow/enFlowFiles.h"

#include <string>
#include <string_view>

namespace
{
constexpr std::string_view kFlowExtension = ".fl";
constexpr std::string_view kDirectionExtension = ".sfl";

// The cached grid of the name, or a new one read from the data set's file.
template <class Grid>
const Grid& load(std::unique_ptr<Grid>& cached, enName& cachedName, enName dataSet, std::string_view extension,
                 bool (*read)(const char*, Grid&))
{
    // Id 0 fails the first test, so each request for it replaces the grid that an earlier one
    // returned.
    if (dataSet.getId() != 0 && dataSet == cachedName && cached)
        return *cached;
    cached.reset();
    cachedName = dataSet;
    cached = std::make_unique<Grid>();

    // A name that would leave the scene folder reads like a missing file.
    const char* text = dataSet.getText();
    std::string path;
    bool loaded = false;
    if (enFilePath::dataFileName(enDataFolders::instance().getScenePath(), text, extension, path))
        loaded = read(path.c_str(), *cached);
    else
        flowUseFallback(*cached);
    if (loaded)
        logPrintf("Flow Loader : %s loaded Succesfully\n", text);
    else
        logPrintf("Flow Loader : %s can NOT be loaded the File is Missing\n", text ? text : "");
    return *cached;
}
} // namespace

const enFlowGrid& enFlowLoader::getFlowGrid(enName dataSet)
{
    return load(m_flow, m_flowName, dataSet, kFlowExtension, &flowReadFlFile);
}

const enFlowDirMap& enFlowLoader::getDirectionGrid(enName dataSet)
{
    return load(m_directions, m_directionsName, dataSet, kDirectionExtension, &flowReadSflFile);
}

// Clearing the pointers alone would force the next request to read its file, since load tests the
// pointer as well as the name.
void enFlowLoader::dropGrids()
{
    m_directions.reset();
    m_directionsName = enName();
    m_flow.reset();
    m_flowName = enName();
}
