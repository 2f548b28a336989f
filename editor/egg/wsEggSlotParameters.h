// The parameters of one behaviour slot of an egg, edited in the embedded
// "Edit AI Parameters" dialog on behalf of an egg dialog: the slot's own
// element when the chosen behaviour is the slot's, else the registered
// behaviour's defaults. The parameters dialog runs modally and reports its
// end to the egg dialog's window (cancel, confirm), which hands it here.
#pragma once

#include "editor/dialogs/wsEditParametersDialog.h"

#include <cstdint>
#include <memory>
#include <string>

class enBroker;
class enEgg;
class enEggAISlot;
class enXmlElement;
class wsUIDialog;

class wsEggSlotParameters
{
public:
    static constexpr win32::MessageId kCancelled = wsEditParametersDialog::kNotifyCancel; // 1034
    static constexpr win32::MessageId kConfirmed = wsEditParametersDialog::kNotifyOk;     // 1035

    // The values read from a slot carry the name (their file name).
    explicit wsEggSlotParameters(const char* valuesName);
    ~wsEggSlotParameters();
    wsEggSlotParameters(const wsEggSlotParameters&) = delete;
    wsEggSlotParameters& operator=(const wsEggSlotParameters&) = delete;

    // A copy of the slot's element when its behaviour is the one named, else
    // the named behaviour's defaults; none for an unregistered name.
    static std::unique_ptr<enXmlElement> paramsFor(const enEggAISlot& slot, const std::string& behaviour);
    // Each "Edit..." enabled when its box shows a behaviour that has parameters.
    static void updateEditButtons(wsUIDialog& dialog, const enEgg& egg);

    // Starts editing slot s with the behaviour its box shows; true when its
    // parameters are ready for run(). namesNow: the slot takes that name at
    // once (the single-egg dialog), and a behaviour without parameters leaves
    // the slot without an element.
    bool begin(wsUIDialog& dialog, enEgg& egg, int slot, bool namesNow);
    // Shows the parameters; returns when the parameters dialog has ended.
    void run();
    // The parameters dialog's ends.
    void cancel();
    void confirm(enEgg& egg);

    bool isEditing() const { return m_editing != 0; }
    int editedSlot() const { return m_editedSlot; }
    wsEditParametersDialog& dialog() { return m_dialog; }

private:
    const char* m_valuesName;
    wsEditParametersDialog m_dialog;
    std::unique_ptr<enBroker> m_values;
    std::uint8_t m_editing = 0;
    std::int32_t m_editedSlot = 0;
};
