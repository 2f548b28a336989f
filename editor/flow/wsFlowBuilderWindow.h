// The Flow Builder: builds the computer drivers' speed function and flow
// grid for the scene that is loaded, with the game kind, the cell spacing
// (or a ready speed-function file) and the base name of the files chosen
// here, and converts a flow file to its direction form. A build runs to its
// end inside the menu command; the status text and the progress bar follow
// the build's stages. The chosen speed file and the delta live only while
// the window is open; the placement survives closing.
#pragma once

#include "editor/controls/wsUIComboBox.h"
#include "editor/controls/wsUIProgressBar.h"
#include "editor/controls/wsWindowPlacement.h"
#include "framework/shell/wsMainWindowHost.h"
#include "framework/shell/wsMessageHandler.h"
#include "framework/shell/wsWindow.h"
#include "tools/flowbuilder/sequence/enFlowBuildSequence.h"

#include <memory>
#include <string>

class wsFlowBuilderWindow : public wsMessageHandler, public wsEditorWindow
{
public:
    static constexpr int kDeltaListId = 20;
    static constexpr int kDefaultDeltaEntry = 11; // "3.0"

    enum Command
    {
        kBuildSimple = 0,
        kBuildRace = 1,
        kBuildRally = 2,
        kNew = 3,
        kOpen = 4,
        kSave = 5,
        kSaveAs = 6,
        kClose = 7,
        kClearSpeedMatrix = 8,
        kLoadSpeedMatrix = 9,
        kConvert = 10,
    };

    // Null: the build's own safe save.
    explicit wsFlowBuilderWindow(enFlowBuildSequence::Save save = {});
    ~wsFlowBuilderWindow() override;
    wsFlowBuilderWindow(const wsFlowBuilderWindow&) = delete;
    wsFlowBuilderWindow& operator=(const wsFlowBuilderWindow&) = delete;

    bool open(wsWindow& parent) override;
    bool isOpen() const override;
    void close() override;
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;
    void runCommand(int id);

    // For the host and tests.
    wsWindow& window() { return m_window; }
    bool speedMatrixLoaded() const { return m_speedMatrixLoaded; }
    wsWindow* statusText() { return m_statusText.get(); }
    wsWindow* flowName() { return m_flowName.get(); }
    wsUIComboBox* deltaList() { return m_deltaList.get(); }
    wsUIProgressBar* progressBar() { return m_progressBar.get(); }
    wsWindow* deltaLabel() { return m_deltaLabel.get(); }
    wsWindow* speedMatrixLabel() { return m_speedMatrixLabel.get(); }
    wsWindow* speedMatrixFile() { return m_speedMatrixFile.get(); }

private:
    void makeControlObjects();
    bool createControls();
    void buildMenu();
    void closeWindow();
    void paintFace(win32::WindowHandle window);
    void showSpeedMatrix(bool shown);
    void loadSpeedMatrix();
    void convertFlowFile();
    void build(int kind);
    void showStage(const char* status, float fraction);
    float selectedDelta() const;
    std::string text(const wsWindow& control) const;

    bool m_speedMatrixLoaded = false;
    std::unique_ptr<wsWindow> m_statusText;
    std::unique_ptr<wsUIProgressBar> m_progressBar;
    std::unique_ptr<wsWindow> m_deltaLabel;
    std::unique_ptr<wsWindow> m_speedMatrixLabel;
    std::unique_ptr<wsWindow> m_speedMatrixFile;
    std::unique_ptr<wsWindow> m_flowName;
    std::unique_ptr<wsUIComboBox> m_deltaList;
    std::unique_ptr<wsWindow> m_nameLabel;   // "Flow File Name"
    std::unique_ptr<wsWindow> m_statusLabel; // "Status :"
    wsWindowPlacement m_placement;
    wsWindow m_window;
    std::string m_speedFile; // the path the speed-matrix file shows, whole
    enFlowBuildSequence m_sequence;
};
