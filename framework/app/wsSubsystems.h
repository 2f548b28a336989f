#pragma once

#include "framework/debug/wsDebugOutput.h"
#include "framework/shell/wsEditorHost.h"
#include "framework/flow/wsFlowLoaderMaker.h"
#include "framework/app/wsGameServices.h"
#include "framework/app/wsGraphicsDevice.h"
#include "framework/app/wsInputDevice.h"
#include "framework/shell/wsMainWindowMenus.h"
#include "framework/app/wsNetworkDevice.h"
#include "framework/app/wsSoundDevice.h"
#include "framework/app/wsTextLanguage.h"
#include "framework/app/wsVideoDevice.h"

// Where the application finds the parts of the program built apart from it:
// the renderer, video, input, sound, the socket layer, the texts, the
// flow-data loader, the main window's menus, the debug window, the editor, and the
// game files, game hook and scene manager. Each part but the last starts as
// its absent form, which logs once that it is absent and answers as a present
// but empty part would, so the program starts and runs without it; the
// program entry installs the real ones before set-up. The game's default is
// the real one; tests install stand-ins. The holder owns only its defaults.
// Main thread only.
class wsSubsystems
{
public:
    static wsSubsystems& instance();

    wsGraphicsDevice& graphics() { return *m_graphics; }
    wsVideoDevice& video() { return *m_video; }
    wsInputDevice& input() { return *m_input; }
    wsSoundDevice& sound() { return *m_sound; }
    wsNetworkDevice& network() { return *m_network; }
    wsTextLanguage& texts() { return *m_texts; }
    wsFlowLoaderMaker& flowLoaders() { return *m_flowLoaders; }
    wsDebugOutput& debugWindow() { return *m_debugWindow; }
    wsMainWindowMenus& mainWindowMenus() { return *m_mainWindowMenus; }
    wsEditorHost& editors() { return *m_editors; }
    wsGameServices& game() { return *m_game; }

    // Each makes the part current; null puts the absent form back.
    void install(wsGraphicsDevice* part) { m_graphics = part ? part : &m_absentGraphics; }
    void install(wsVideoDevice* part) { m_video = part ? part : &m_absentVideo; }
    void install(wsInputDevice* part) { m_input = part ? part : &m_absentInput; }
    void install(wsSoundDevice* part) { m_sound = part ? part : &m_absentSound; }
    void install(wsNetworkDevice* part) { m_network = part ? part : &m_absentNetwork; }
    void install(wsTextLanguage* part) { m_texts = part ? part : &m_absentTexts; }
    void install(wsFlowLoaderMaker* part) { m_flowLoaders = part ? part : &m_absentFlowLoaders; }
    void install(wsDebugOutput* part) { m_debugWindow = part ? part : &m_absentDebugWindow; }
    void install(wsMainWindowMenus* part) { m_mainWindowMenus = part ? part : &m_absentMainWindowMenus; }
    void install(wsEditorHost* part) { m_editors = part ? part : &m_absentEditors; }
    void install(wsGameServices* part) { m_game = part ? part : &m_defaultGame; }

    // Every default current again.
    void restoreDefaults();

private:
    wsSubsystems() = default;

    wsGraphicsDevice m_absentGraphics;
    wsVideoDevice m_absentVideo;
    wsInputDevice m_absentInput;
    wsSoundDevice m_absentSound;
    wsNetworkDevice m_absentNetwork;
    wsTextLanguage m_absentTexts;
    wsFlowLoaderMaker m_absentFlowLoaders;
    wsDebugOutput m_absentDebugWindow;
    wsMainWindowMenus m_absentMainWindowMenus;
    wsEditorHost m_absentEditors;
    wsGameServices m_defaultGame;

    wsGraphicsDevice* m_graphics = &m_absentGraphics;
    wsVideoDevice* m_video = &m_absentVideo;
    wsInputDevice* m_input = &m_absentInput;
    wsSoundDevice* m_sound = &m_absentSound;
    wsNetworkDevice* m_network = &m_absentNetwork;
    wsTextLanguage* m_texts = &m_absentTexts;
    wsFlowLoaderMaker* m_flowLoaders = &m_absentFlowLoaders;
    wsDebugOutput* m_debugWindow = &m_absentDebugWindow;
    wsMainWindowMenus* m_mainWindowMenus = &m_absentMainWindowMenus;
    wsEditorHost* m_editors = &m_absentEditors;
    wsGameServices* m_game = &m_defaultGame;
};
