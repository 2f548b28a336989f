/*
 * Checks the contract of getOpenFileName and getSaveFileName when a FileDialogRecorder answers for
 * the dialog, and once when there is none. Answers are queued first, and each call then takes the
 * next one and leaves a request that can be read afterwards. The caller's buffer works both ways:
 * it gives the initial name and receives the chosen path.
 */
#include "platform/win32/FileDialog.h"

#include <gtest/gtest.h>

#include <cstring>

namespace win32 {
namespace {

constexpr char kFilters[] = "Game Files (*.xml)\0*.xml\0All (*.*)\0*.*\0";

TEST(FileDialog, RecorderKeepsTheRequestAndAnswersWithTheScriptedPath)
{
    FileDialogRecorder recorder;
    recorder.queueChoice("C:\\Game\\DataGame\\Default.xml");

    char file[200] = "C:\\Game\\datagame\\";
    OpenFileName record;
    record.owner = static_cast<WindowHandle>(7);
    record.filter = kFilters;
    record.file = file;
    record.fileCapacity = sizeof file;
    record.initialFolder = ".";
    record.title = "Open Game";
    record.flags = fileDialogFlag::longNames | fileDialogFlag::fileMustExist;

    ASSERT_TRUE(getOpenFileName(record));
    EXPECT_STREQ(file, "C:\\Game\\DataGame\\Default.xml");

    ASSERT_EQ(recorder.requests().size(), 1u);
    const FileDialogRequest& request = recorder.requests()[0];
    EXPECT_EQ(request.kind, FileDialogKind::Open);
    EXPECT_EQ(request.owner, record.owner);
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].first, "Game Files (*.xml)");
    EXPECT_EQ(request.filters[0].second, "*.xml");
    EXPECT_EQ(request.filters[1].second, "*.*");
    // The request keeps the name the buffer held before the answer was written over it.
    EXPECT_EQ(request.initialFile, "C:\\Game\\datagame\\");
    EXPECT_EQ(request.initialFolder, ".");
    EXPECT_EQ(request.title, "Open Game");
    // The record sets no index; filters count from 1, so this is the first pair.
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.flags, fileDialogFlag::longNames | fileDialogFlag::fileMustExist);
}

TEST(FileDialog, ACancelOrAnEmptyScriptLeavesTheBufferAlone)
{
    FileDialogRecorder recorder;
    recorder.queueCancel();
    char file[16] = "keep";
    OpenFileName record;
    record.file = file;
    record.fileCapacity = sizeof file;
    EXPECT_FALSE(getSaveFileName(record));
    // The one queued cancel was used up by the call before, yet this call is recorded as well.
    EXPECT_FALSE(getSaveFileName(record)) << "no answer left: cancelled";
    EXPECT_STREQ(file, "keep");
    ASSERT_EQ(recorder.requests().size(), 2u);
    EXPECT_EQ(recorder.requests()[0].kind, FileDialogKind::Save);
    EXPECT_EQ(recorder.requests()[0].title, "Save As") << "the dialog's own title when the caller gives none";
}

TEST(FileDialog, APathTheBufferCannotHoldFailsTheDialog)
{
    FileDialogRecorder recorder;
    recorder.queueChoice("12345678");  // 9 bytes with its terminator
    recorder.queueChoice("1234567");
    char file[8] = "";
    OpenFileName record;
    record.file = file;
    record.fileCapacity = sizeof file;
    // A refused path still uses up its answer, so the next call gets the second one. That has 7
    // characters and a terminator, which fill the 8 bytes exactly.
    EXPECT_FALSE(getOpenFileName(record));
    EXPECT_STREQ(file, "");
    EXPECT_TRUE(getOpenFileName(record));
    EXPECT_STREQ(file, "1234567");
}

TEST(FileDialog, AnUnterminatedInitialNameIsReadNoFurtherThanItsBuffer)
{
    FileDialogRecorder recorder;
    // Arrays of char need no padding, so after follows file directly. A read that ran past the 4
    // bytes would give "abcdXYZ" instead of "abcd".
    struct {
        char file[4];
        char after[4];
    } buffers;
    std::memcpy(buffers.file, "abcd", 4);
    std::memcpy(buffers.after, "XYZ", 4);
    OpenFileName record;
    record.file = buffers.file;
    record.fileCapacity = sizeof buffers.file;
    // No answer is queued, so the call is cancelled; just the recorded request matters here.
    getOpenFileName(record);
    ASSERT_EQ(recorder.requests().size(), 1u);
    EXPECT_EQ(recorder.requests()[0].initialFile, "abcd");
}

TEST(FileDialog, WithoutRecorderTheDialogIsCancelledAndSaysSo)
{
    char file[16] = "";
    OpenFileName record;
    record.file = file;
    record.fileCapacity = sizeof file;
    record.title = "Open Scene";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(getOpenFileName(record));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[file dialog] Open Scene: cancelled\n");
}

}  // namespace
}  // namespace win32
