// The file dialog of one media player among the debug commands, kept for the
// whole run: set up on its first use only, so later uses start in the folder
// the user last chose. A chosen path names a resource when it holds the
// player's folder text; the resource name is what follows that text, up to
// the first of the player's extensions found (each looked for as its last
// occurrence, in the player's order).
#pragma once

#include "framework/shell/wsFileDialog.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class wsWindow;

class wsMediaFileChoice
{
public:
    struct Setup
    {
        const char* title;
        std::vector<std::pair<const char*, const char*>> filters; // description, pattern
        const char* startFolder;                                   // null: none given
    };

    enum class Result
    {
        Cancelled,
        NotInFolder, // silent
        NoExtension, // the player's log line was written
        Named,
    };

    // folderText such as "\\DataAudio\\"; noExtensionLine (none when empty)
    // is logged when no extension is found. The texts must outlive the choice.
    wsMediaFileChoice(const char* folderText, std::initializer_list<const char*> extensions,
                      const char* noExtensionLine);

    // Shows the open dialog (set up first when it has no filter yet) and
    // reads the chosen path's resource name.
    Result choose(const wsWindow* owner, const Setup& setup, std::string& name);

    // The resource name of a chosen path; "/" is read as "\\", as the
    // desktop's dialogs may give either.
    Result nameOf(const char* chosen, std::string& name) const;

    const wsFileDialog& dialog() const { return m_dialog; }

private:
    wsFileDialog m_dialog;
    const char* m_folderText;
    std::vector<const char*> m_extensions;
    const char* m_noExtensionLine;
};
