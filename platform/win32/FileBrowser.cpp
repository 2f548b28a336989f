/*
 * Runs a modal dialog that lets the user walk folders and pick one file name to open or save.
 * browseForFile works out the starting folder, name and filter, puts them in a Browser on its own
 * stack and passes that object's address to the dialog as the init parameter. The procedure keeps
 * the address as the dialog's user data, so the handlers work on the same state. Entering a folder
 * or changing the type rebuilds the list through listFolder, while OK and a double click on a file
 * go through accept. That function stores the path and ends the dialog, after which browseForFile
 * hands the path back.
 */
#include "platform/win32/FileBrowser.h"

#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace win32 {

namespace {

namespace fs = std::filesystem;

constexpr const char* parentEntry = "..";
// The list is 208 dialog units wide, which is 208 * 7 / 4 = 364 pixels, so the column fits inside
// it with 24 to spare.
constexpr int nameColumnWidth = 340;  // pixels
// Shared by the template and shownFolder, so the text is cut to the width the field really has.
constexpr int folderTextRight = 214;  // dialog units
constexpr int folderTextBottom = 16;

// One row of the list. The name is the bare file name as it appears on disk; the brackets around
// folders are added for display alone, so the name can be appended to a path.
struct Entry {
    std::string name;
    bool folder = false;
};

// The state of one run of the dialog. It lives in browseForFile's frame and the dialog only points
// to it, which works because dialogBox does not return before the dialog has ended.
struct Browser {
    const FileDialogRequest* request = nullptr;
    fs::path folder;
    int filter = 0;  // index into the request's filters
    std::string initialName;  // the initial file's name when it names a file
    // Row i of the list shows entries[i]; selectedEntry relies on this, so the two must be
    // refilled together.
    std::vector<Entry> entries;
    // Stays empty until accept has taken a file.
    std::string chosen;
};

DialogTemplate browserTemplate(const std::string& caption)
{
    // The type list drops over the buttons, inside the dialog: every type can be picked.
    DialogTemplate t;
    t.caption = caption;
    t.width = 220;
    t.height = 186;
    t.controls = {
        {0, controlClass::staticText, 0, "Look in:", {6, 6, 40, folderTextBottom}},
        {fileBrowser::folderText, controlClass::staticText, 0, "", {42, 6, folderTextRight, folderTextBottom}},
        {fileBrowser::entries, controlClass::listView, listViewStyle::report | dialogStyle::tabStop, "",
         {6, 20, 214, 108}},
        {0, controlClass::staticText, 0, "File name:", {6, 115, 62, 125}},
        {fileBrowser::fileName, controlClass::edit, editStyle::autoHScroll | dialogStyle::tabStop, "",
         {64, 113, 214, 125}},
        {0, controlClass::staticText, 0, "Files of type:", {6, 131, 62, 141}},
        {fileBrowser::fileType, controlClass::comboBox, comboStyle::dropDownList | dialogStyle::tabStop, "",
         {64, 129, 214, 186}},
        {idOk, controlClass::button, buttonStyle::defaultPushButton | dialogStyle::tabStop, "OK",
         {110, 168, 158, 180}},
        {idCancel, controlClass::button, buttonStyle::pushButton | dialogStyle::tabStop, "Cancel",
         {164, 168, 214, 180}},
    };
    return t;
}

// The folder as "Look in:" has room for it: a long one keeps its end, where the folder's own name is.
std::string shownFolder(const fs::path& folder)
{
    const std::string text = folder.string();
    // The same rectangle as the folderText control in browserTemplate; 42 and 6 are repeated here,
    // so move both together. Its width is 172 units, or 301 pixels.
    const Rect field = dialogUnitsToPixels({42, 6, folderTextRight, folderTextBottom});
    // With a cell 7 pixels wide, 301 / 7 gives room for 43 characters. The minimum of 4 keeps room
    // - 3 below at 1 or more, since the subtraction is unsigned.
    const std::size_t room = static_cast<std::size_t>(std::max(4, field.width() / systemFontCell.width));
    if (text.size() <= room)
        return text;
    // With room for 43, a path of 50 characters loses its first 10 and shows "..." and its last
    // 40.
    return "..." + text.substr(text.size() - (room - 3));
}

// Matches the whole name, ignoring case: '?' stands for one character and '*' for any run, even an
// empty one. For "a.tar.gz" and "*.gz" the star first takes nothing, then one more character after
// each mismatch, until it covers "a.tar" and ".gz" fits the rest.
bool matchesOne(std::string_view name, std::string_view pattern)
{
    // Iterative glob with one remembered star: linear enough for file names.
    std::size_t n = 0, p = 0, star = std::string_view::npos, afterStar = 0;
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        // A '*' in the pattern is kept out of this branch even when the name holds a '*' too, so
        // it always acts as a wildcard.
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            afterStar = n;
        } else if (star != std::string_view::npos) {
            // Goes back to just after the last star and lets it swallow one more character.
            // Earlier stars need no second try, as the last one can absorb whatever they could
            // have.
            p = star + 1;
            n = ++afterStar;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may only be stars, which match nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Null until the init message has stored the pointer; the procedure leaves messages before that
// unhandled.
Browser* browserOf(WindowHandle dialog)
{
    return reinterpret_cast<Browser*>(getUserData(dialog));
}

WindowHandle control(WindowHandle dialog, std::uint32_t id)
{
    return findChildById(dialog, id);
}

// Orders names without regard to case. Names that differ only in case compare equal, and std::sort
// may put those in either order.
bool byName(const Entry& a, const Entry& b)
{
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    return lower(a.name) < lower(b.name);
}

// Reads the current folder again and rebuilds the entries, the list rows and the "Look in:" text.
// Pointers from selectedEntry are dangling after this call.
void listFolder(WindowHandle dialog, Browser& browser)
{
    browser.entries.clear();
    std::vector<Entry> folders;
    std::vector<Entry> files;
    // A request without filters leaves the index at 0 with nothing to look up, and then "*" shows
    // every file.
    const std::string patterns = browser.filter < static_cast<int>(browser.request->filters.size())
                                     ? browser.request->filters[static_cast<std::size_t>(browser.filter)].second
                                     : "*";
    std::error_code error;
    // The error_code forms end the loop instead of throwing, so a folder that cannot be read
    // simply gives a list with no more than ".." in it.
    for (fs::directory_iterator it(browser.folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        // Kept apart from the loop's error, so one entry whose kind cannot be read does not stop
        // the listing; it is treated as a file.
        std::error_code kindError;
        if (it->is_directory(kindError))
            folders.push_back({name, true});
        else if (matchesFilePattern(name, patterns))
            files.push_back({name, false});
    }
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    // The root test is needed as well, because "/" counts as its own parent path and would
    // otherwise get a ".." row leading nowhere.
    if (browser.folder.has_parent_path() && browser.folder != browser.folder.root_path())
        browser.entries.push_back({parentEntry, true});
    browser.entries.insert(browser.entries.end(), folders.begin(), folders.end());
    browser.entries.insert(browser.entries.end(), files.begin(), files.end());

    const WindowHandle list = control(dialog, fileBrowser::entries);
    listDeleteAll(list);
    for (std::size_t i = 0; i < browser.entries.size(); ++i) {
        const Entry& entry = browser.entries[i];
        const bool bracketed = entry.folder && entry.name != parentEntry;
        const std::string shown = bracketed ? "[" + entry.name + "]" : entry.name;
        listInsertItem(list, static_cast<int>(i), shown, static_cast<LParam>(i));
    }
    setWindowText(control(dialog, fileBrowser::folderText), shownFolder(browser.folder));
}

// Makes the folder current and lists it. Resolving the path turns "/game/saves/.." into "/game",
// so going up does not pile up ".." parts; if that fails, the path is tidied by its text alone.
void enter(WindowHandle dialog, Browser& browser, const fs::path& folder)
{
    std::error_code error;
    const fs::path entered = fs::weakly_canonical(folder, error);
    browser.folder = error ? folder.lexically_normal() : entered;
    listFolder(dialog, browser);
}

// Null when no row is selected. The pointer is good until the next listFolder.
const Entry* selectedEntry(WindowHandle dialog, const Browser& browser)
{
    const int row = listNextSelected(control(dialog, fileBrowser::entries), -1);
    if (row < 0 || row >= static_cast<int>(browser.entries.size()))
        return nullptr;
    return &browser.entries[static_cast<std::size_t>(row)];
}

// The typed name, or the selected file's: a folder is entered, a file taken.
void accept(WindowHandle dialog, Browser& browser)
{
    std::string typed = getWindowText(control(dialog, fileBrowser::fileName));
    if (typed.empty()) {
        const Entry* entry = selectedEntry(dialog, browser);
        // With nothing typed and nothing selected, OK does nothing and the dialog stays open.
        if (!entry)
            return;
        if (entry->folder)
            return enter(dialog, browser, browser.folder / entry->name);
        typed = entry->name;
    }
    // Names may be typed with either slash: in "/game", "saves\a.sav" becomes "/game/saves/a.sav".
    std::replace(typed.begin(), typed.end(), '\\', '/');
    const fs::path path = fs::path(typed).is_absolute() ? fs::path(typed) : browser.folder / typed;
    std::error_code error;
    // Tested before the checks for files, so typing a folder's name, or "..", moves there instead
    // of ending the dialog. The field is cleared so that the next OK does not read the folder's
    // name again.
    if (fs::is_directory(path, error)) {
        setWindowText(control(dialog, fileBrowser::fileName), "");
        return enter(dialog, browser, path);
    }
    const bool mustExist = browser.request->kind == FileDialogKind::Open &&
                           (browser.request->flags & fileDialogFlag::fileMustExist) != 0;
    if (mustExist && !fs::exists(path, error)) {
        messageBox(dialog, typed + "\nFile not found.\nPlease verify the correct file name was given.",
                   browser.request->title, MessageBoxIcon::Warning);
        return;
    }
    // No dialog makes folders: a name in one that is not there cannot be opened or saved.
    if (!fs::is_directory(path.parent_path(), error)) {
        messageBox(dialog, typed + "\nPath does not exist.\nPlease verify the correct path was given.",
                   browser.request->title, MessageBoxIcon::Warning);
        return;
    }
    // Must be set before the dialog ends, because browseForFile takes idOk with an empty path as
    // no choice.
    browser.chosen = path.lexically_normal().string();
    endDialog(dialog, idOk);
}

// A click on a file copies its name to the name field, and a click on a folder leaves the field
// alone. A double click enters the folder or accepts the file.
void onNotify(WindowHandle dialog, Browser& browser, const NotifyHeader& header)
{
    if (header.id != fileBrowser::entries)
        return;
    const Entry* entry = selectedEntry(dialog, browser);
    if (!entry)
        return;
    if (header.code == notifyCode::click && !entry->folder) {
        setWindowText(control(dialog, fileBrowser::fileName), entry->name);
    } else if (header.code == notifyCode::doubleClick) {
        if (entry->folder)
            return enter(dialog, browser, browser.folder / entry->name);
        // accept prefers the field to the selection, so the name has to be written first or older
        // text there would be taken instead.
        setWindowText(control(dialog, fileBrowser::fileName), entry->name);
        accept(dialog, browser);
    }
}

// Sets up the controls once, from the init message. The types are added in the request's order, so
// a position in the combo box is also an index into its filters.
void fill(WindowHandle dialog, Browser& browser)
{
    listInsertColumn(control(dialog, fileBrowser::entries), 0, "Name", nameColumnWidth, false);
    const WindowHandle types = control(dialog, fileBrowser::fileType);
    for (const auto& [description, pattern] : browser.request->filters)
        comboAddString(types, description);
    comboSetSelection(types, browser.filter);
    setWindowText(control(dialog, fileBrowser::fileName), browser.initialName);
    listFolder(dialog, browser);
    // The dialog gives the focus to its first control that takes one only if the focus lies
    // outside it; setting it here lets the user type a name at once.
    setFocus(control(dialog, fileBrowser::fileName));
}

Result browserProcedure(WindowHandle dialog, MessageId id, WParam wParam, LParam lParam)
{
    if (id == message::initDialog) {
        setUserData(dialog, static_cast<std::uintptr_t>(lParam));
        if (Browser* browser = browserOf(dialog))
            fill(dialog, *browser);
        return 1;
    }
    Browser* browser = browserOf(dialog);
    if (!browser)
        return 0;
    if (id == message::notify) {
        onNotify(dialog, *browser, *reinterpret_cast<const NotifyHeader*>(lParam));
        return 1;
    }
    if (id != message::command)
        return 0;
    // A command carries the control's id in the low word and the notification code in the high
    // word. This local hides the control() helper, hence the direct findChildById below.
    const unsigned control = static_cast<unsigned>(wParam & 0xFFFF);
    const unsigned code = static_cast<unsigned>((wParam >> 16) & 0xFFFF);
    if (control == idOk) {
        accept(dialog, *browser);
        return 1;
    }
    // Escape and the close box arrive here too, since the template keeps idCancel as its cancel
    // control.
    if (control == idCancel) {
        endDialog(dialog, idCancel);
        return 1;
    }
    if (control == fileBrowser::fileType && code == commandCode::comboSelectionChanged) {
        // Negative when nothing is selected; the filter then stays as it was.
        const int chosen = comboSelection(findChildById(dialog, fileBrowser::fileType));
        if (chosen >= 0) {
            browser->filter = chosen;
            listFolder(dialog, *browser);
        }
        return 1;
    }
    return 0;
}

// The path with each part that does not exist as written replaced by the
// entry of its folder that has the same name without case, as the system
// finds files: callers name "datascene\\" for the folder "DataScene".
fs::path withFoundCase(const fs::path& path)
{
    fs::path found = path.root_path();
    std::error_code error;
    for (const fs::path& part : path.relative_path()) {
        // A trailing slash yields an empty last part; skipping it keeps the result free of that
        // slash, so parent_path gives the real parent.
        if (part.empty())
            continue;
        fs::path next = found / part;
        if (!fs::exists(next, error)) {
            for (fs::directory_iterator it(found, error), end; !error && it != end; it.increment(error)) {
                const std::string name = it->path().filename().string();
                // The lengths are compared first because this form of std::equal reads as many
                // characters from the second string as the first one has.
                if (name.size() == part.string().size() &&
                    std::equal(name.begin(), name.end(), part.string().begin(), [](char a, char b) {
                        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    })) {
                    next = it->path();
                    break;
                }
            }
        }
        // Without a match the part is kept as written, so the result may name nothing on disk;
        // startFolder tests for that itself.
        found = next;
    }
    return found;
}

// The folder the dialog opens in: the request's, else the folder the initial
// file names or lies in, else the working folder.
fs::path startFolder(const FileDialogRequest& request)
{
    std::error_code error;
    const fs::path current = fs::current_path(error);
    const auto absolute = [&current](const fs::path& p) { return withFoundCase(p.is_absolute() ? p : current / p); };
    // "." counts as no folder given, so the initial file still gets its say.
    if (!request.initialFolder.empty() && request.initialFolder != "." &&
        fs::is_directory(absolute(request.initialFolder), error))
        return absolute(request.initialFolder);
    if (!request.initialFile.empty()) {
        std::string file = request.initialFile;
        std::replace(file.begin(), file.end(), '\\', '/');
        const fs::path initial = absolute(file);
        if (fs::is_directory(initial, error))
            return initial;
        // With "/game" as the working folder, "saves/a.sav" opens "/game/saves" if that folder
        // exists, even when the file does not.
        if (fs::is_directory(initial.parent_path(), error))
            return initial.parent_path();
    }
    return current;
}

}  // namespace

// Tries the patterns between semicolons in turn: "a.JPG" fails "*.bmp" in "*.bmp;*.jpg" and then
// fits "*.jpg". Empty pieces are skipped, so an empty list matches nothing.
bool matchesFilePattern(std::string_view name, std::string_view patterns)
{
    while (true) {
        const std::size_t split = patterns.find(';');
        const std::string_view one = patterns.substr(0, split);
        // As a plain glob "*.*" would demand a dot and leave out a name such as "README".
        if (one == "*.*" || (!one.empty() && matchesOne(name, one)))  // "*.*": every file, as the system reads it
            return true;
        if (split == std::string_view::npos)
            return false;
        patterns.remove_prefix(split + 1);
    }
}

// Returns true and sets chosen only when a file was taken; on cancel, or when the dialog cannot be
// shown, chosen keeps its value.
bool browseForFile(const FileDialogRequest& request, std::string& chosen)
{
    // Registered anew on each call, because the caption comes from the request.
    registerDialogTemplate(fileBrowser::resourceId, browserTemplate(request.title));
    Browser browser;
    browser.request = &request;
    std::error_code error;
    browser.folder = startFolder(request);
    std::string initial = request.initialFile;
    std::replace(initial.begin(), initial.end(), '\\', '/');
    const std::string initialName = fs::path(initial).filename().string();
    if (!initialName.empty() && !fs::is_directory(browser.folder / initialName, error))
        browser.initialName = initialName;
    if (const fs::path canonical = fs::weakly_canonical(browser.folder, error); !error)
        browser.folder = canonical;
    const int filters = static_cast<int>(request.filters.size());
    // The request counts filters from 1: with three filters, 2 becomes index 1, 0 becomes 0 and 9
    // becomes 2. The inner max keeps the upper bound from being -1 when there are none, as
    // std::clamp needs ordered bounds.
    browser.filter = std::clamp(request.filterIndex - 1, 0, std::max(0, filters - 1));
    const Result result = dialogBox(fileBrowser::resourceId, request.owner, browserProcedure,
                                    static_cast<LParam>(reinterpret_cast<std::uintptr_t>(&browser)));
    if (result != static_cast<Result>(idOk) || browser.chosen.empty())
        return false;
    chosen = browser.chosen;
    return true;
}

}  // namespace win32
