/*
 * Holds just an id and leaves the texts to the name table. setFromPath() reduces a file path to a
 * resource name, and toPath() adds back just enough for setFromPath() to strip again.
 */
#include "core/text/enName.h"

#include "core/files/enDataFolders.h"
#include "core/text/enNameManager.h"
#include "core/text/enString.h"

#include <cstring>

enName::enName(const char* text)
    : m_id(enNameManager::instance().getId(text))
{
}

const char* enName::getText() const
{
    return enNameManager::instance().getText(m_id);
}

std::string_view enName::getView() const
{
    return enNameManager::instance().getView(m_id);
}

void enName::setFromPath(const char* path)
{
    // Tested before lower-casing, which would turn it into "null", a different name with an id of
    // its own.
    if (path == nullptr || std::strcmp(path, "Null") == 0)
    {
        m_id = 0;
        return;
    }

    enString name(path);
    name.toLower();
    name.replaceChar('/', '\\');
    const char* folder = enDataFolders::instance().getGxFolderName();
    // With the folder "datagx\", "Data/DataGX/UI/Icon.png" ends up as "ui\icon"; the folder is
    // found here because case and slashes were changed first.
    const int at = name.find(folder);
    if (at >= 0)
        name.erase(0, at + static_cast<int>(std::strlen(folder)));
    name.stripExtension();
    m_id = enNameManager::instance().getId(name.getText());
}

enName enName::toPath() const
{
    const char* text = getText();
    if (m_id == 0 || text == nullptr)
        return *this;
    const char* folder = enDataFolders::instance().getGxFolderName();
    // A resource name "icon.v2" becomes "icon.v2.", so that the extension cut takes the added dot
    // and leaves ".v2" alone.
    const bool holdsFolder = std::strstr(text, folder) != nullptr;
    const bool holdsDot = std::strchr(text, '.') != nullptr;
    if (!holdsFolder && !holdsDot)
        return *this;
    // The first folder is cut through, and so is everything from the last dot.
    enString path(holdsFolder ? folder : "");
    path.append(text);
    if (holdsDot)
        path.append(".");
    return enName(path.getText());
}
