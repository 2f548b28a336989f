/*
 * Checks how a chosen path becomes the name a player uses, and that the music, sound and video
 * commands hand that name on. The first test calls nameOf() directly; the others go through the
 * dialog, with a recorder that answers from a queue and keeps each request. The commands leave
 * their result in the shared fader, sound manager and video request, so the test prepares those
 * before a run and resets what could carry over.
 */
#include "editor/commands/wsMainCmdAudio.h"
#include "editor/commands/wsMainCmdMusic.h"
#include "editor/commands/wsMainCmdVideo.h"
#include "editor/commands/wsMainCmdViewModel.h"

#include "core/services/enFader.h"
#include "core/tests/enLogCapture.h"
#include "framework/playback/enSoundManager.h"
#include "framework/playback/enVideoRequest.h"
#include "platform/win32/FileDialog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// `choice` points to the object the command class itself uses. `name` matters only for Named,
// while `log` is compared in each case.
struct MediaChoiceCase
{
    wsMediaFileChoice* choice;
    const char* chosen;
    wsMediaFileChoice::Result result;
    const char* name; // for Named
    const char* log;
};

TEST(wsMediaFileChoiceNames, PlayersNameTheirFilesByFolderAndExtensionOrder)
{
    wsMediaFileChoice& music = wsMainCmdMusic::choice();
    wsMediaFileChoice& sound = wsMainCmdAudio::choice();
    wsMediaFileChoice& video = wsMainCmdVideo::choice();
    wsMediaFileChoice& models = wsMainCmdViewModel::choice();
    using R = wsMediaFileChoice::Result;
    // Extensions match without regard to case, but the folder does not: "dataaudio" is refused.
    // "a.mp3.wav" loses only ".wav", while "x.mid.MID" loses both endings. Either kind of slash is
    // accepted.
    const MediaChoiceCase cases[] = {
        {&music, "C:\\Korlan\\DataAudio\\song.MP3", R::Named, "song", ""},
        {&music, "/home/k/Korlan/DataAudio/song.MP3", R::Named, "song", ""},
        {&music, "C:\\Korlan\\DataAudio\\music\\a.mp3.wav", R::Named, "music\\a.mp3", ""},
        {&music, "C:\\Korlan\\DataAudio\\x.mid.MID", R::Named, "x", ""},
        {&music, "C:\\Korlan\\dataaudio\\song.mp3", R::NotInFolder, "", ""},
        {&music, "C:\\Korlan\\DataAudio\\song.ogg", R::NoExtension, "", "Not a midi, mp3 or wav file\n"},
        {&sound, "C:\\Korlan\\DataAudio\\bang.WAV", R::Named, "bang", ""},
        {&sound, "C:\\Korlan\\DataAudio\\song.mp3", R::NoExtension, "", "Not a midi or wav file\n"},
        {&video, "C:\\Korlan\\DataVideo\\intro.MPG", R::Named, "intro", ""},
        {&video, "C:\\Korlan\\DataVideo\\intro.mov", R::NoExtension, "", "Not a valid video file\n"},
        {&models, "C:\\Korlan\\DataGx\\cars\\t1.gxm", R::Named, "cars\\t1", ""},
        {&models, "C:\\Korlan\\DataGx\\cars\\t1.gxi", R::NoExtension, "", ""},
    };
    for (const MediaChoiceCase& c : cases)
    {
        enLogCapture log;
        std::string name;
        EXPECT_EQ(c.choice->nameOf(c.chosen, name), c.result) << c.chosen;
        // The other results promise nothing about the name, so it is not compared for them.
        if (c.result == R::Named)
            EXPECT_EQ(name, c.name) << c.chosen;
        EXPECT_EQ(log.text(), c.log) << c.chosen;
    }
}

TEST(wsMediaFileChoicePlayers, MusicSoundAndVideoPlayTheChosenNames)
{
    win32::FileDialogRecorder dialogs;
    // Answers are used up in the order queued: music, sound, video, then the second music run,
    // which gets a file outside the audio folder.
    dialogs.queueChoice("C:\\Korlan\\DataAudio\\song.MP3");
    dialogs.queueChoice("C:/Korlan/DataAudio/fx/bang.wav");
    dialogs.queueChoice("C:\\Korlan\\DataVideo\\intro.avi");
    dialogs.queueChoice("C:\\Korlan\\Elsewhere\\song.mp3");
    // Takes away requests left by earlier code, so that exactly one is found after the sound
    // command.
    enSoundManager::instance().takeOneShots();

    enFader& fader = enFader::instance();
    // Set to half so that the 1.0 expected below must come from the command.
    fader.ceiling = 0.5f;
    wsMainCmdMusic(wsMainCmdMusic::kPlay, nullptr).run();
    EXPECT_EQ(fader.trackName, enName("song"));
    EXPECT_EQ(fader.soundBankName, enName("song"));
    EXPECT_EQ(fader.state, enFader::kStartRequested);
    EXPECT_EQ(fader.ceiling, 1.0f);

    wsMainCmdAudio(wsMainCmdAudio::kPlaySound, nullptr).run();
    const std::vector<enSoundRequest> sounds = enSoundManager::instance().takeOneShots();
    ASSERT_EQ(sounds.size(), 1u);
    // The subfolder stays part of the name, and the slash of the chosen path becomes "\".
    EXPECT_EQ(sounds[0].sound, enName("fx\\bang"));

    enVideoRequest& video = enVideoRequest::instance();
    video.clear();
    wsMainCmdVideo(nullptr).run();
    EXPECT_EQ(video.videoName, enName("intro"));
    EXPECT_TRUE(video.isRequested());
    video.clear();

    // Outside the audio folder: silent, and the fader keeps its track.
    enLogCapture log;
    // A marker: any new request for a track would overwrite it.
    fader.trackName = enName("kept");
    wsMainCmdMusic(wsMainCmdMusic::kPlay, nullptr).run();
    EXPECT_EQ(fader.trackName, enName("kept"));
    EXPECT_EQ(log.text(), "");
    // The first run left a start request in the shared fader; it is withdrawn here.
    fader.state = enFader::kIdle;

    ASSERT_EQ(dialogs.requests().size(), 4u);
    EXPECT_EQ(dialogs.requests()[0].title, "Play Audio");
    EXPECT_EQ(dialogs.requests()[2].title, "Play Video");
}

TEST(wsMediaFileChoicePlayers, ADialogIsSetUpOnceAndKeepsTheLastChoice)
{
    win32::FileDialogRecorder dialogs;
    dialogs.queueChoice("C:\\Korlan\\DataGx\\cars\\t1.gxm");
    dialogs.queueCancel();
    dialogs.queueCancel();
    // A choice of its own, not one of the commands' shared ones, so that the first call really is
    // its first use.
    wsMediaFileChoice choice("\\DataGx\\", {".gxm"}, "");
    const wsMediaFileChoice::Setup setup{"View Model", {{"Game Model", "*.gxm"}}, "C:\\Korlan\\datagx\\"};
    std::string name;
    EXPECT_EQ(choice.choose(nullptr, setup, name), wsMediaFileChoice::Result::Named);
    EXPECT_EQ(choice.choose(nullptr, setup, name), wsMediaFileChoice::Result::Cancelled);
    EXPECT_EQ(choice.choose(nullptr, setup, name), wsMediaFileChoice::Result::Cancelled);
    ASSERT_EQ(dialogs.requests().size(), 3u);
    for (const win32::FileDialogRequest& request : dialogs.requests())
    {
        EXPECT_EQ(request.title, "View Model");
        // If each call added the filter again, the second request would hold two and the third
        // three.
        ASSERT_EQ(request.filters.size(), 1u) << "the filter is added once";
        EXPECT_EQ(request.filters[0].second, "*.gxm");
    }
    // The setup's path opens the first dialog only; from then on the last chosen file takes its
    // place.
    EXPECT_EQ(dialogs.requests()[0].initialFile, "C:\\Korlan\\datagx\\");
    EXPECT_EQ(dialogs.requests()[1].initialFile, "C:\\Korlan\\DataGx\\cars\\t1.gxm") << "where the user last was";
    EXPECT_EQ(dialogs.requests()[2].initialFile, "C:\\Korlan\\DataGx\\cars\\t1.gxm") << "a cancel forgets nothing";
}

} // namespace
