/*
 * Makes the shared argument list on first use and reads a null argument back as empty text.
 */
#include "core/text/enCommandLine.h"

enCommandLine& enCommandLine::instance()
{
    static enCommandLine arguments;
    return arguments;
}

const char* enCommandLine::get(int index) const
{
    const char* text = m_arguments[static_cast<std::size_t>(index)].getText();
    return text != nullptr ? text : "";
}
