#include "game/frontend/controllers/gaOptionsFile.h"

#include "core/broker/enBrokerXml.h"
#include "core/files/enDataFolders.h"
#include "core/files/enFileUtil.h"
#include "core/text/enName.h"
#include "framework/scene/enGameFileManager.h"

#include <string>

namespace
{
constexpr const char* kOptionsGroup = "options";
constexpr const char* kOptionsFileName = "options.xml";
}

void saveOptionsFile()
{
    // An absent file is fine: the save creates it.
    const std::string path = std::string(enDataFolders::instance().getGamePath()) + kOptionsFileName;
    makeFileWritable(path.c_str());
    enGameFileManager::instance().saveGame(enName(kOptionsGroup), kSaveFilterOptions);
}
