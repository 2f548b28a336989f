// "Edit Broker Branch Properties": the save settings for a whole branch of
// broker values at once. Each of the three save boxes starts undecided; only
// the boxes the user set count. The save-file field offers the broker's
// save-file names; a new name typed there is added to the broker's list.
// Made for one use: run it, then read the answer.
#pragma once

#include "core/broker/enXmlData.h"
#include "editor/broker/wsSaveFileBox.h"
#include "editor/controls/wsUIDialog.h"
#include "framework/shell/wsMessageHandler.h"

#include <cstdint>

class enBroker;

class wsBrokerBranchDialog : public wsMessageHandler
{
public:
    static constexpr int kSaveFileBoxId = 550;
    static constexpr int kUndecided = 2;

    explicit wsBrokerBranchDialog(enBroker& broker);
    ~wsBrokerBranchDialog() override;

    // Modal, owned by no window; returns when the dialog has ended.
    void run();
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;

    enXmlData answer;         // the chosen save bits in its flags, the chosen save file
    bool accepted = false;    // ended with "Ok"
    std::uint32_t decided = 0; // bits 0 to 2: which save bits the user set

    wsUIDialog dialog;
    wsSaveFileBox saveFileBox;

private:
    void initialise();
    void accept();

    enBroker& m_broker;
};
