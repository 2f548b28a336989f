// The Particle Editor: the records of the particle record table listed by
// name, with new, rename, edit, remove, cut, copy and paste, and a help text.
// Changes go straight into the live table. Row i always shows record i: every
// change of the table refills the whole list. The catalogues of model and
// image names are scanned when the window opens; the clipboard and the
// current record live only while it is open.
#pragma once

#include "core/text/enName.h"
#include "editor/controls/wsUIListView.h"
#include "editor/controls/wsWindowPlacement.h"
#include "editor/files/wsResourceNameList.h"
#include "framework/debug/wsDebugWindow.h"
#include "framework/effects/enParticleRecord.h"
#include "framework/shell/wsMainWindowHost.h"
#include "framework/shell/wsMessageHandler.h"
#include "framework/shell/wsWindow.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class enParticleRecordManager;

class wsParticleEditor : public wsMessageHandler, public wsEditorWindow
{
public:
    static constexpr const char* kHelpPath = "DataEditors/ParticleEditorHelpInfo.txt";
    static constexpr const char* kGraphicsFolder = "datagx";
    static constexpr int kListWidth = 200;
    static constexpr int kAnnouncedRows = 200;

    enum Command
    {
        kClose = 0,
        kRefresh = 1,
        kNew = 2,
        kRename = 3,
        kEdit = 4,
        kRemove = 5,
        kCut = 6,
        kCopy = 7,
        kPaste = 8,
        kHelp = 9,
    };

    explicit wsParticleEditor(enParticleRecordManager& table);
    ~wsParticleEditor() override;
    wsParticleEditor(const wsParticleEditor&) = delete;
    wsParticleEditor& operator=(const wsParticleEditor&) = delete;

    bool open(wsWindow& parent) override;
    bool isOpen() const override;
    void close() override;
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;
    void runCommand(int id);

    // For the host and tests.
    wsWindow& window() { return m_window; }
    wsUIListView* list() { return m_list.get(); }
    enName currentName() const { return m_currentName; }
    int currentIndex() const { return m_currentIndex; }
    const std::vector<enParticleRecord>& clipboard() const { return m_clipboard; }
    bool clipboardFilled() const { return m_clipboardFilled; }
    const wsResourceNameList& models() const { return m_models; }
    const wsResourceNameList& images() const { return m_images; }
    const std::optional<std::string>& helpText() const { return m_helpText; }
    wsDebugWindow& helpWindow() { return m_helpWindow; }

private:
    void prepare();
    void release();
    void closeWindow();
    void buildMenu();
    void setTitle();
    void fillList();
    void fitList();
    void clicked();
    void newRecord();
    void rename();
    void edit();
    void removeSelected();
    void copySelected();
    void paste();
    void showHelp();
    std::vector<int> selectedRows() const;

    enParticleRecordManager& m_table;
    bool m_prepared = false;
    std::unique_ptr<wsUIListView> m_list;
    enName m_currentName;
    wsWindowPlacement m_placement;
    wsWindow m_window;
    int m_currentIndex = -1;
    wsResourceNameList m_models;
    wsResourceNameList m_images;
    bool m_clipboardFilled = false;
    std::vector<enParticleRecord> m_clipboard; // named "Copy of ..." already
    wsDebugWindow m_helpWindow;
    std::optional<std::string> m_helpText;
};
