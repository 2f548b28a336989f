/*
 * Makes the options file writable, marks the options group's broker entries, then requests its
 * save through the game file manager.
 */
#include "game/frontend/controllers/gaOptionsFile.h"

#include "core/broker/enBroker.h"
#include "core/files/enDataFolders.h"
#include "core/files/enFileUtil.h"
#include "core/text/enName.h"
#include "framework/scene/enGameFileManager.h"
#include "game/race/data/gaSavedKeys.h"

#include <string>

namespace
{
constexpr const char* kOptionsFileName = "options.xml";
}

bool saveOptionsFile()
{
    // An absent file is fine: the save creates it.
    const std::string path = std::string(enDataFolders::instance().getGamePath()) + kOptionsFileName;
    makeFileWritable(path.c_str());
    constexpr gaSavedKeys::Group group = gaSavedKeys::Group::options;
    // Marking comes before the save request, so that entries not yet flagged are included in what
    // is written.
    gaSavedKeys::flagForSave(enBroker::instance(), group);
    return enGameFileManager::instance().saveGame(enName(gaSavedKeys::groupName(group)), gaSavedKeys::saveFilter(group));
}
