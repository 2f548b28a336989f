#pragma once

#include "core/text/enString.h"

#include <memory>

// The data-folder texts, built once from the working directory in the game's
// own form ("\" separators, lower-case folder names, a trailing "\"); the
// file layer turns them into host paths. Getters only return stored texts.
class enDataFolders
{
public:
    // Made on first use from the process's working directory, read then
    // and never again; never destroyed.
    static enDataFolders& instance();

    // Makes the folders the ones instance() returns (null: the ones made
    // from the working directory again) and returns those it replaces. The
    // caller keeps ownership. For tests that move the working directory.
    static enDataFolders* replaceInstance(enDataFolders* folders);

    // Folders made from the working directory as it is now. When it cannot
    // be read they are relative ("datagame\\", root ""), with one log line.
    static std::unique_ptr<enDataFolders> readWorkingDirectory();

    // Null: relative folders, as above.
    explicit enDataFolders(const char* workingDirectory);

    enDataFolders(const enDataFolders&) = delete;
    enDataFolders& operator=(const enDataFolders&) = delete;

    // Virtual, in this order, so a stand-in can replace any of them.
    virtual const char* getRootPath() const;     // working directory + "\"
    virtual const char* getAudioPath() const;    // + "\dataaudio\"
    virtual const char* getVideoPath() const;    // + "\datavideo\"
    virtual const char* getGamePath() const;     // + "\datagame\"
    virtual const char* getGxFolderName() const; // "datagx\" alone
    virtual const char* getGxPath() const;       // + "\datagx\"
    virtual const char* getScenePath() const;    // + "\datascene\"

    virtual ~enDataFolders();

private:
    static enDataFolders& fromWorkingDirectory();
    static inline enDataFolders* s_replacement = nullptr;

    enString m_root;
    enString m_audio;
    enString m_video;
    enString m_game;
    enString m_gx;
    enString m_scene;
};
