/*
 * Finds a key's type by comparing its text with the names in gaSavedKeys; a key without text, or
 * not listed, gives kEmpty.
 */
#include "game/race/data/gaSavedKeyTypes.h"

#include "game/race/data/gaSavedKeys.h"

#include <string_view>

enXmlData::Type gaSavedKeyTypes::declaredType(enName key) const
{
    const char* text = key.getText();
    if (text == nullptr)
        return enXmlData::kEmpty;
    const std::string_view name(text);
    for (const gaSavedKeys::Key& listed : gaSavedKeys::keys())
        if (listed.name == name)
            return listed.type;
    return enXmlData::kEmpty;
}
