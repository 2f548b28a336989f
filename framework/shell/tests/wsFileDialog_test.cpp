/*
 * Checks the file dialog wrapper without a user: a recorder is given the answers in advance and
 * keeps each request for inspection. The dialog object gathers filters, a folder, a title and a
 * file name, and chooseOpen or chooseSave turns them into one request. The texts live in buffers
 * of fixed size, so much of the testing is about the last byte that fits. A refused or cancelled
 * call returns false and leaves the earlier contents as they were.
 */
#include "framework/shell/wsFileDialog.h"

#include "framework/shell/wsWindow.h"
#include "platform/win32/FileDialog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The filter buffer up to and including its closing zero.
std::string filterBytes(const wsFileDialog& dialog)
{
    const char* list = dialog.getFilters();
    std::size_t length = 0;
    // A single zero only ends one text, so the loop stops at a zero that follows another zero. The
    // length test keeps it from looking before the start: an empty buffer stops at once and gives
    // one zero byte.
    while (list[length] != '\0' || (length > 0 && list[length - 1] != '\0'))
        ++length;
    return std::string(list, length + 1);
}

TEST(wsFileDialog, StartsEmptyInTheWorkingFolder)
{
    wsFileDialog dialog;
    EXPECT_STREQ(dialog.getFileName(), "");
    EXPECT_STREQ(dialog.getInitialDir(), ".");
    EXPECT_FALSE(dialog.hasFilters());
}

TEST(wsFileDialog, FiltersArePairsEndedByAnExtraZero)
{
    wsFileDialog dialog;
    ASSERT_TRUE(dialog.addFilter("Mp3 files", "*.mp3"));
    ASSERT_TRUE(dialog.addFilter("Wav files", "*.wav"));
    EXPECT_TRUE(dialog.hasFilters());
    constexpr char expected[] = "Mp3 files (*.mp3)\0*.mp3\0Wav files (*.wav)\0*.wav\0"; // and the literal's own zero
    // The size is passed because the text has zeros inside it; built from the pointer alone, the
    // string would end after the first name.
    EXPECT_EQ(filterBytes(dialog), std::string(expected, sizeof expected));

    win32::FileDialogRecorder recorder;
    // The answer has to be queued before chooseOpen is called, and its path is what getFileName
    // returns afterwards.
    recorder.queueChoice("C:\\Korlan\\dataaudio\\engine.wav");
    wsWindow owner;
    dialog.setTitle("Play Audio");
    ASSERT_TRUE(dialog.setInitialDir("C:\\Korlan\\dataaudio\\"));
    ASSERT_TRUE(dialog.chooseOpen(&owner));
    EXPECT_STREQ(dialog.getFileName(), "C:\\Korlan\\dataaudio\\engine.wav");

    ASSERT_EQ(recorder.requests().size(), 1u);
    const win32::FileDialogRequest& request = recorder.requests()[0];
    EXPECT_EQ(request.kind, win32::FileDialogKind::Open);
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[1].first, "Wav files (*.wav)");
    EXPECT_EQ(request.filters[1].second, "*.wav");
    // The Windows dialog counts filters from 1, so this selects the Mp3 pair.
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.initialFolder, "C:\\Korlan\\dataaudio\\");
    EXPECT_EQ(request.title, "Play Audio");
    EXPECT_EQ(request.flags, win32::fileDialogFlag::longNames | win32::fileDialogFlag::fileMustExist |
                                 win32::fileDialogFlag::pathMustExist | win32::fileDialogFlag::hideReadOnly);
}

TEST(wsFileDialog, AFilterThatWouldOverflowTheBufferIsRefusedWhole)
{
    wsFileDialog dialog;
    ASSERT_TRUE(dialog.addFilter("Game Files", "*.xml"));
    const std::string before = filterBytes(dialog);

    // 200 bytes in all: the first pair (25 with its zeros), then d + 2 * 5 + 6 more with the closing zero.
    const std::string fits(200 - 25 - 2 * 5 - 6, 'd');
    const std::string tooLong = fits + "d";
    EXPECT_FALSE(dialog.addFilter(tooLong.c_str(), "*.abc"));
    EXPECT_EQ(filterBytes(dialog), before) << "nothing of the refused filter was written";
    // Here the name alone is too long for the buffer, and on the next line the pattern alone.
    EXPECT_FALSE(dialog.addFilter(std::string(300, 'x').c_str(), "*.x"));
    EXPECT_FALSE(dialog.addFilter("x", std::string(250, 'p').c_str()));
    EXPECT_EQ(filterBytes(dialog), before);

    ASSERT_TRUE(dialog.addFilter(fits.c_str(), "*.abc"));
    EXPECT_EQ(filterBytes(dialog).size(), wsFileDialog::kBufferSize);
    // Even an empty pair needs room for its brackets and zeros.
    EXPECT_FALSE(dialog.addFilter("", "")) << "the buffer is full";
}

TEST(wsFileDialog, AFolderOrNameThatDoesNotFitIsRefused)
{
    wsFileDialog dialog;
    // 199 characters and the closing zero fill the 200 bytes exactly, so one more letter is
    // refused below.
    const std::string longest(wsFileDialog::kBufferSize - 1, 'f');
    ASSERT_TRUE(dialog.setInitialDir(longest.c_str()));
    EXPECT_EQ(dialog.getInitialDir(), longest);
    EXPECT_FALSE(dialog.setInitialDir((longest + "g").c_str()));
    EXPECT_EQ(dialog.getInitialDir(), longest) << "the folder it had stays";
    EXPECT_FALSE(dialog.setInitialDir(nullptr));

    EXPECT_FALSE(dialog.setFileName(std::string(500, 'n').c_str()));
    EXPECT_STREQ(dialog.getFileName(), "");
    ASSERT_TRUE(dialog.setFileName("C:\\Korlan\\datagame\\"));
    EXPECT_STREQ(dialog.getFileName(), "C:\\Korlan\\datagame\\");
}

TEST(wsFileDialog, ACancelledDialogReturnsNothingAndKeepsTheLastFolder)
{
    win32::FileDialogRecorder recorder;
    recorder.queueCancel();
    wsFileDialog dialog;
    // The name set beforehand goes into the request as the initial file, and a null owner becomes
    // WindowHandle::None.
    dialog.setFileName("C:\\Korlan\\datascene\\");
    EXPECT_FALSE(dialog.chooseSave(nullptr));
    EXPECT_STREQ(dialog.getFileName(), "C:\\Korlan\\datascene\\") << "the next use starts there again";
    ASSERT_EQ(recorder.requests().size(), 1u);
    EXPECT_EQ(recorder.requests()[0].kind, win32::FileDialogKind::Save);
    EXPECT_EQ(recorder.requests()[0].initialFile, "C:\\Korlan\\datascene\\");
    EXPECT_EQ(recorder.requests()[0].owner, win32::WindowHandle::None);

    // A chosen path that the 200-byte buffer cannot hold fails like a cancel.
    recorder.queueChoice(std::string(wsFileDialog::kBufferSize, 'p'));
    // The path has 200 characters and would need 201 bytes with its zero. It is not cut short: the
    // earlier name stays.
    EXPECT_FALSE(dialog.chooseOpen(nullptr));
    EXPECT_STREQ(dialog.getFileName(), "C:\\Korlan\\datascene\\");
}

} // namespace
