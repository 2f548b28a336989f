// "Edit Broker Value": one broker entry's name, type, value, save file and
// save flags, for the broker editor. The value controls suit the type the
// type box shows; an XmlData value picks its parameter-set class and hands its
// parameters to the Edit Parameters dialog. The dialog fills only its own copy
// of the entry; the caller stores it. A StringList value keeps its list: no
// control shows it and OK leaves it as it came.
#pragma once

#include "core/broker/enXmlData.h"
#include "editor/broker/wsSaveFileBox.h"
#include "editor/controls/wsUIComboBox.h"
#include "editor/controls/wsUIDialog.h"
#include "editor/dialogs/wsEditParametersDialog.h"
#include "framework/shell/wsMessageHandler.h"
#include "framework/shell/wsWindow.h"

#include <array>
#include <memory>

class enBroker;

class wsBrokerValueDialog : public wsMessageHandler
{
public:
    static constexpr int kValueControls = 16;
    static constexpr int kMaxText = 255;
    static constexpr int kTypeBoxId = 500;
    static constexpr int kMarkerListBoxId = 501;
    static constexpr int kClassBoxId = 502;
    static constexpr int kSaveFileBoxId = 503;
    static constexpr int kNameEditId = 504;
    static constexpr const char* kParametersSaveFile = "Broker Edited";
    static constexpr const char* kIgnoredSaveFile = "__IGNORE";

    // The broker whose save-file names are offered and told of a new one.
    explicit wsBrokerValueDialog(enBroker& broker);
    ~wsBrokerValueDialog() override;
    wsBrokerValueDialog(const wsBrokerValueDialog&) = delete;
    wsBrokerValueDialog& operator=(const wsBrokerValueDialog&) = delete;

    // Modal, without an owner; returns when the dialog has ended.
    void run();
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;

    // The type the type box shows (the broker's type number).
    int shownType() const;

    enXmlData entry;       // filled by the caller, read back after OK
    bool accepted = false; // ended with "Ok"

    wsUIDialog dialog;
    wsWindow nameEdit;
    std::array<wsWindow, kValueControls> valueControls;
    wsUIComboBox typeBox;
    wsUIComboBox markerListBox;
    wsUIComboBox classBox;
    wsSaveFileBox saveFileBox;
    wsEditParametersDialog parameters;
    std::unique_ptr<enBroker> parameterList; // an XmlData value's parameters while they are edited
    bool editingParameters = false;

private:
    void initialise();
    void enableControls();
    void fillTypeBox();
    void fillMarkerListBox();
    void fillClassBox();
    void buildValueControls();
    void placeButtons(bool matrix);
    bool makeEdit(int index, int x, int y, int width, const char* text);
    void readControls();
    void readValue(int type);
    void readParameterSet();
    void editParameters();
    void parametersEnded(bool confirmed);
    std::string selectedText(const wsUIComboBox& box) const;

    enBroker& m_broker;
    int m_h = 0; // the horizontal dialog base unit, pixels
    int m_v = 0; // an edit's height: six quarters of the vertical base unit
};
