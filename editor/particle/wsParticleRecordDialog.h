// "Edit Particle Record": one particle type's values on eleven tabbed pages,
// for the Particle Editor. It edits its own copy of the record; the caller
// stores it back only after OK. Exactly one page exists while it is shown; a
// page's values reach the copy when another tab is chosen and, for the last
// page, on OK. A stored model, texture or spawn-class name that its list does
// not offer is added to the list, so OK keeps it.
#pragma once

#include "editor/controls/wsUIDialog.h"
#include "editor/controls/wsUITabControl.h"
#include "editor/particle/wsParticleDialogResources.h"
#include "framework/effects/enParticleRecord.h"
#include "framework/shell/wsMessageHandler.h"

#include <string>

class wsResourceNameList;

class wsParticleRecordDialog : public wsMessageHandler
{
public:
    static constexpr int kMaxText = 255;
    static constexpr int kPageX = 16;
    static constexpr int kPageY = 50;
    static constexpr int kTabMarginWidth = 8;
    static constexpr int kTabMarginHeight = 64;

    wsParticleRecordDialog() = default;
    wsParticleRecordDialog(const wsParticleRecordDialog&) = delete;
    wsParticleRecordDialog& operator=(const wsParticleRecordDialog&) = delete;

    // Borrowed for the dialog's life: the names offered for models and textures.
    void setCatalogues(const wsResourceNameList* models, const wsResourceNameList* images);
    // Modal, without an owner; returns when the dialog has ended.
    void run();
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;

    enParticleRecord record; // the copy being edited
    bool accepted = false;   // ended with OK
    wsUITabControl tabs;
    wsUIDialog dialog;
    wsUIDialog page;
    int selectedTab = 0;
    int currentPage = -1; // none shown yet

private:
    void initialise();
    void changePage();
    void fillPage();
    void storePage();
    void fillModelPage();
    void storeModelPage();
    void applyPrimitiveKind();
    void fillPrimitiveList();
    // Selects the list's entry equal to the name; a stored name the list lacks
    // is added first; no name selects the first entry.
    void selectName(int listId, enName name);
    std::string listText(int listId) const;

    const wsResourceNameList* m_models = nullptr;
    const wsResourceNameList* m_images = nullptr;
};
