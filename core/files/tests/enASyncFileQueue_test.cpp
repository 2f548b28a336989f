/*
 * Runs the file-job queue on files in a temporary folder and checks the order of the callbacks,
 * what ends up on the disk and when jobs are deleted. Jobs note what happens to them in a journal
 * owned by the fixture; a test queues jobs, calls process() and compares the journal with the
 * entries it expects. The queue is one instance shared by the tests, so each must find it empty.
 * Jobs are made with new and belong to the queue, which deletes the served ones in
 * deleteFinished(), one step later.
 */
#include "core/files/enASyncFileQueue.h"

#include "core/files/enDataFolders.h"
#include "core/files/enFilePath.h"
#include "core/files/myASync.h"
#include "core/files/tests/enFileQueueDrain.h"
#include "core/tests/enLogCapture.h"
#include "core/tests/fileTestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <regex>
#include <string>
#include <vector>

using fileTest::readAll;
using fileTest::writeAll;
using List = enASyncFileQueue::List;
namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                        void (*)(const volatile void*));
#endif

namespace
{
// The largest block allocated while watched; only the sanitizer runtime
// reports allocations, so elsewhere it stays 0.
class LargestAllocation
{
public:
    // The hooks go in once per process, through the function's static, and stay in; s_watching
    // decides whether they count. The maximum is cleared before watching starts, so nothing from
    // an earlier watch is left in it. The state is static, so only one object may be alive at a
    // time.
    LargestAllocation()
    {
#if defined(__SANITIZE_ADDRESS__)
        static const int installed = __sanitizer_install_malloc_and_free_hooks(onAllocate, onFree);
        (void)installed;
#endif
        s_largest = 0;
        s_watching = true;
    }
    ~LargestAllocation() { s_watching = false; }
    std::size_t get() const { return s_largest; }

private:
    // Runs inside the allocator, so it must not allocate anything itself; it touches nothing but
    // the two atomics.
    static void onAllocate(const volatile void*, std::size_t size)
    {
        if (s_watching && size > s_largest)
            s_largest = size;
    }
    // The runtime takes the hooks as a pair, so a free hook is needed although frees do not
    // matter.
    static void onFree(const volatile void*) {}

    static inline std::atomic<bool> s_watching{false};
    static inline std::atomic<std::size_t> s_largest{0};
};

// Writes what happens to it into a shared journal, as "<label> <event>".
class RecordingJob : public enASyncFile
{
public:
    // The journal is held by reference and must outlive the job, whose destructor still writes to
    // it. whenLoaded may be left empty.
    RecordingJob(std::vector<std::string>& journal, std::string label,
                 std::function<void(RecordingJob&)> whenLoaded = {})
        : m_journal(journal)
        , m_label(std::move(label))
        , m_whenLoaded(std::move(whenLoaded))
    {
    }

    ~RecordingJob() override { note("deleted"); }

    using enASyncFile::getData;

protected:
    void onBegin() override { note("begin"); }
    void onErrorExists() override { note("missing"); }
    void onErrorRW() override { note("error"); }
    void onSaved() override { note("saved"); }
    // The entry is written before whenLoaded runs, so whatever the hook sets off comes later in
    // the journal. The text is built from pointer and size, as the data is not taken to end in a
    // zero.
    void onLoaded() override
    {
        note("loaded " + std::string(reinterpret_cast<const char*>(getData().data()), std::size_t(getData().size())));
        if (m_whenLoaded)
            m_whenLoaded(*this);
    }

private:
    void note(const std::string& event) { m_journal.push_back(m_label + " " + event); }

    std::vector<std::string>& m_journal;
    std::string m_label;
    std::function<void(RecordingJob&)> m_whenLoaded;
};
}

class enASyncFileQueueTest : public fileTest::TempFolder
{
protected:
    void SetUp() override
    {
        // The queue puts the data root before every name; the folder makes
        // this test's folder that root.
        TempFolder::SetUp();
        // The name table logs its first bucket when it is made: make it before
        // any test listens to the log.
        enName("Null");
        // A job left over from an earlier test would be served among this test's jobs and spoil
        // the expected order, so all four lists must be empty.
        ASSERT_EQ(queue().countJobs(List::idle) + queue().countJobs(List::reads) + queue().countJobs(List::writes) +
                      queue().countJobs(List::inProgress),
                  0u);
    }

    // Drains first, while the folder and m_journal still exist: a job deleted after the fixture
    // would note "deleted" in a journal that is gone.
    void TearDown() override
    {
        fileTest::drainFileQueue();
        TempFolder::TearDown();
    }

    static enASyncFileQueue& queue() { return enASyncFileQueue::instance(); }

    // The file name a job uses for a path below this test's folder.
    enName name(const std::string& path) const { return enName(path.c_str()); }

    // Queues a read that waits for process(). The returned pointer is good only until the queue
    // deletes the served job, so most tests ignore it.
    RecordingJob* read(const std::string& label, const std::string& path, bool urgent = false)
    {
        auto* job = new RecordingJob(m_journal, label);
        job->requestRead(name(path), urgent, false);
        return job;
    }

    // Tests pass literals, whose temporary strings are gone before process() runs, so they count
    // on requestWrite taking over the bytes at once.
    RecordingJob* write(const std::string& label, const std::string& path, const std::string& bytes)
    {
        auto* job = new RecordingJob(m_journal, label);
        job->requestWrite(name(path), bytes.data(), std::int32_t(bytes.size()));
        return job;
    }

    // The journal since the last call.
    std::vector<std::string> events() { return std::exchange(m_journal, {}); }

    std::vector<std::string> m_journal;
};

// An urgent read goes to the front of the list, any other to the back. Requests A, B and urgent C
// are therefore served C, A, B, and urgent D then urgent E are served E, D.
TEST_F(enASyncFileQueueTest, UrgentReadsComeFirstTheLatestFirstAndOthersInRequestOrder)
{
    for (const char* file : {"A", "B", "C", "D", "E"})
        writeAll(std::string("DataGame/") + file, file);

    read("A", "DataGame/A");
    read("B", "DataGame/B");
    read("C", "DataGame/C", true);
    queue().process();
    EXPECT_EQ(events(),
              (std::vector<std::string>{"C begin", "C loaded C", "A begin", "A loaded A", "B begin", "B loaded B"}));

    read("D", "DataGame/D", true);
    read("E", "DataGame/E", true);
    queue().process();
    EXPECT_EQ(events(), (std::vector<std::string>{"E begin", "E loaded E", "D begin", "D loaded D"}));
}

// The writes are requested before the read and still come after it: one process() call serves the
// reads first, then the writes.
TEST_F(enASyncFileQueueTest, WritesFollowTheReadsInRequestOrder)
{
    writeAll("DataGame/R", "r");
    write("W1", "DataGame/w1", "1");
    write("W2", "DataGame/w2", "2");
    read("R", "DataGame/R");
    queue().process();
    EXPECT_EQ(events(),
              (std::vector<std::string>{"R begin", "R loaded r", "W1 begin", "W1 saved", "W2 begin", "W2 saved"}));
    EXPECT_EQ(readAll("DataGame/w1"), "1");
    EXPECT_EQ(readAll("DataGame/w2"), "2");
}

// Follows one job from request to deletion in the order of a program step: deleteFinished(), then
// process(). A served job goes back to the idle list and lives until the next deleteFinished(), so
// a pointer to it can still be used in between.
TEST_F(enASyncFileQueueTest, JobsWaitForProcessingUnlessRunNowAndAreDeletedOneStepLater)
{
    writeAll("DataGame/a.xml", "a");
    writeAll("DataGame/b.xml", "b");
    RecordingJob* job = read("A", "DataGame/a.xml");
    EXPECT_EQ(queue().countJobs(List::reads), 1u);
    // nextRead() gives the very job that was requested, and looking at it does not start it: the
    // journal is still empty.
    EXPECT_EQ(queue().nextRead(), job);
    EXPECT_TRUE(events().empty());

    // One step: finished jobs of the step before go, then the queue runs.
    queue().deleteFinished();
    queue().process();
    EXPECT_EQ(events(), (std::vector<std::string>{"A begin", "A loaded a"}));
    EXPECT_EQ(queue().countJobs(List::idle), 1u);
    // Reading through job is allowed, as the job was served but not yet deleted.
    EXPECT_TRUE(job->getData().empty()); // the bytes lived only during onLoaded

    // The next step deletes it before it processes.
    queue().deleteFinished();
    EXPECT_EQ(events(), std::vector<std::string>{"A deleted"});
    EXPECT_EQ(queue().countJobs(List::idle), 0u);

    auto* now = new RecordingJob(m_journal, "B");
    // The last argument asks for the job to run now: both callbacks have happened when requestRead
    // returns, with no process() call.
    now->requestRead(name("DataGame/b.xml"), false, true);
    EXPECT_EQ(events(), (std::vector<std::string>{"B begin", "B loaded b"}));
}

// Counts the lists from inside onBegin, the one moment the test can see a job in progress. The
// path is idle, reads, in progress, idle.
TEST_F(enASyncFileQueueTest, AJobMovesThroughTheListsAsItIsServed)
{
    writeAll("DataGame/a.xml", "a");
    std::vector<std::size_t> inProgressDuringBegin;
    struct Probe : RecordingJob
    {
        using RecordingJob::RecordingJob;
        std::function<void()> begin;
        // Replaces the journal entry of the base class, since this test looks at the counts and
        // not at the journal.
        void onBegin() override { begin(); }
    };
    auto* job = new Probe(m_journal, "A");
    // The lambda refers to a local of the test, which is fine as the job is served before the test
    // ends.
    job->begin = [&] { inProgressDuringBegin = {queue().countJobs(List::inProgress), queue().countJobs(List::reads)}; };
    EXPECT_EQ(queue().countJobs(List::idle), 1u); // new jobs wait idle
    job->requestRead(name("DataGame/a.xml"), false, false);
    EXPECT_EQ(queue().countJobs(List::idle), 0u);
    EXPECT_EQ(queue().countJobs(List::reads), 1u);
    queue().process();
    // One job in progress and no reads: the job has left the reads list before its onBegin is
    // called.
    EXPECT_EQ(inProgressDuringBegin, (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(queue().countJobs(List::inProgress), 0u);
    EXPECT_EQ(queue().countJobs(List::idle), 1u);
}

// A loaded file may ask for another one that is needed at once. The queue must therefore look at
// its list afresh after each job: Options is added while Game is being served and still runs
// before Later, which was queued earlier.
TEST_F(enASyncFileQueueTest, AnUrgentReadRequestedWhileLoadingIsServedNextInTheSamePass)
{
    writeAll("DataGame/Game.xml", "game");
    writeAll("DataGame/options.xml", "options");
    writeAll("DataGame/Later.xml", "later");
    // The hook asks for the file under another spelling, so the test also needs names to be found
    // without regard to case.
    auto* first =
        new RecordingJob(m_journal, "Game", [this](RecordingJob&) { read("Options", "datagame/OPTIONS.xml", true); });
    first->requestRead(name("DataGame/Game.xml"), false, false);
    read("Later", "DataGame/Later.xml");
    queue().process();
    EXPECT_EQ(events(), (std::vector<std::string>{"Game begin", "Game loaded game", "Options begin",
                                                  "Options loaded options", "Later begin", "Later loaded later"}));
}

// The backup is the file name with "#" added and holds one generation: after "first", "second",
// "third" the file has the third and the backup the second, while "first" is gone.
TEST_F(enASyncFileQueueTest, EachSaveKeepsThePreviousContentAsTheHashBackup)
{
    fs::create_directory("DataGame");
    write("1", "DataGame/options.xml", "first");
    queue().process();
    EXPECT_EQ(readAll("DataGame/options.xml"), "first");
    // The first save had no previous content, so there is no backup.
    EXPECT_FALSE(fs::exists("DataGame/options.xml#"));

    write("2", "DataGame/options.xml", "second");
    queue().process();
    EXPECT_EQ(readAll("DataGame/options.xml"), "second");
    EXPECT_EQ(readAll("DataGame/options.xml#"), "first");

    // Another spelling of the same path must reach the existing file and its backup, not make a
    // second file beside them.
    write("3", "datagame/Options.xml", "third");
    queue().process();
    EXPECT_EQ(readAll("DataGame/options.xml"), "third");
    EXPECT_EQ(readAll("DataGame/options.xml#"), "second");
    EXPECT_EQ(events(), (std::vector<std::string>{"1 begin", "1 saved", "2 begin", "2 saved", "3 begin", "3 saved"}));
}

// Zero bytes is a valid write that ends in onSaved, not an error. The emptied file still gets its
// backup, so the old content can be had back.
TEST_F(enASyncFileQueueTest, AnEmptyWriteCreatesOrEmptiesTheFile)
{
    writeAll("DataGame/full.txt", "content");
    write("New", "DataGame/new.txt", "");
    write("Full", "DataGame/full.txt", "");
    queue().process();
    EXPECT_EQ(events(), (std::vector<std::string>{"New begin", "New saved", "Full begin", "Full saved"}));
    ASSERT_TRUE(fs::exists("DataGame/new.txt"));
    EXPECT_EQ(readAll("DataGame/new.txt"), "");
    EXPECT_EQ(readAll("DataGame/full.txt"), "");
    EXPECT_EQ(readAll("DataGame/full.txt#"), "content");
}

// A member can be read under a name with other case and a backslash, but a write to it is refused,
// even though no loose file is in the way.
TEST_F(enASyncFileQueueTest, ArchiveOnlyFilesReadButCannotBeWritten)
{
    fileTest::writeZip("data.vlt", {{"datascene/frontend.xml", "<Scene/>"}});
    // Closes an archive that may still be open from before, so that the next access opens the one
    // just written.
    wsFile::closeArchive();
    // The folder has to exist, or the write would fail for want of a folder and show nothing about
    // the archive.
    fs::create_directory("DataScene");

    read("Read", "DataScene\\Frontend.xml");
    write("Write", "DataScene/Frontend.xml", "changed");
    queue().process();
    EXPECT_EQ(events(), (std::vector<std::string>{"Read begin", "Read loaded <Scene/>", "Write begin", "Write error"}));
    // The refused write leaves neither a loose file nor a temporary one behind.
    EXPECT_TRUE(fs::is_empty("DataScene"));
}

// A missing file ends the reads of that process() call only. The writes have their own turn, so
// Write is saved in the first pass, while There stays queued and is served in the second.
TEST_F(enASyncFileQueueTest, AMissingFileHoldsBackTheOtherReadsButNotTheWrites)
{
    writeAll("DataGame/there.xml", "there");
    read("Missing", "DataGame/missing.xml");
    read("There", "DataGame/there.xml");
    write("Write", "DataGame/written.xml", "w");
    queue().process();
    EXPECT_EQ(events(), (std::vector<std::string>{"Missing begin", "Missing missing", "Write begin", "Write saved"}));
    EXPECT_EQ(queue().countJobs(List::reads), 1u);

    queue().process();
    EXPECT_EQ(events(), (std::vector<std::string>{"There begin", "There loaded there"}));
}

// Writes behave as reads do: the first failure ends the writes of that pass, and Next stays queued
// for the following one. The read-only file keeps its content.
TEST_F(enASyncFileQueueTest, AFailedWriteHoldsBackTheOtherWrites)
{
    writeAll("DataGame/locked.xml", "locked");
    fs::permissions("DataGame/locked.xml", fs::perms::owner_read);
    write("Locked", "DataGame/locked.xml", "new");
    write("Next", "DataGame/next.xml", "next");
    queue().process();
    EXPECT_EQ(events(), (std::vector<std::string>{"Locked begin", "Locked error"}));
    EXPECT_EQ(readAll("DataGame/locked.xml"), "locked");
    queue().process();
    EXPECT_EQ(events(), (std::vector<std::string>{"Next begin", "Next saved"}));
}

// Puts damaged archives, folders in place of files and a bad size through the queue. Each must end
// in one failure callback, without a crash, a large allocation or a line in the log.
TEST_F(enASyncFileQueueTest, BadFilesGiveFailuresAndNothingIsLogged)
{
    enLogCapture log;
    std::string cut;
    {
        // Both members really hold 3000 bytes; the false sizes are patched into the finished
        // archive below.
        fileTest::writeZip("good.zip", {{"datagame/cut.bin", std::string(3000, 'x')},
                                        {"datagame/huge.bin", std::string(3000, 'y')}});
        cut = readAll("good.zip");
        // In both headers of each member: cut.bin claims 256 bytes more than it
        // holds, huge.bin nearly 4 GB.
        for (std::size_t at = 0; at + 4 <= cut.size(); ++at)
            if (cut.compare(at, 4, "PK\x03\x04") == 0 || cut.compare(at, 4, "PK\x01\x02") == 0)
            {
                // The third signature byte tells the two headers apart: 3 in a local header, 1 in
                // a directory entry.
                const bool local = cut[at + 2] == 3;
                // The uncompressed size is a little-endian 32-bit field, 22 bytes into a local
                // header and 24 into a directory entry; the name follows at 30 and 46. The size
                // 3000 is stored as B8 0B 00 00. Raising the second byte gives 0x0CB8 = 3256, and
                // setting the fourth gives 0xF0000BB8, about 4.03 billion. Both headers must
                // agree, so that the size itself is what gets tested.
                const std::size_t sizeField = at + (local ? 22 : 24);
                if (cut.compare(at + (local ? 30 : 46), 17, "datagame/huge.bin") == 0)
                    cut[sizeField + 3] = char(0xF0);
                else
                    ++cut[sizeField + 1];
            }
    }
    writeAll("data.vlt", cut);
    wsFile::closeArchive();
    // Makes a folder with a file's name, and on the way the DataGame folder that the negative
    // write names.
    fs::create_directories("DataGame/folder.xml");

    struct Case
    {
        const char* edge;
        std::function<void()> request;
        std::string outcome;
        // The default sets no limit. Only the huge member has one, 1 MiB, far below the size it
        // claims.
        std::size_t allocationLimit = SIZE_MAX;
    };
    const Case cases[] = {
        {"a member cut short", [&] { read("Cut", "DataGame/cut.bin"); }, "Cut error"},
        // Refused before anything is allocated for it.
        {"a member claiming nearly 4 GB", [&] { read("Huge", "DataGame/huge.bin"); }, "Huge error", 1u << 20},
        {"a folder where the file should be", [&] { read("Folder", "DataGame/folder.xml"); }, "Folder missing"},
        {"a folder where a write should go", [&] { write("Over", "DataGame/folder.xml", "x"); }, "Over error"},
        {"a write into a missing folder", [&] { write("Nowhere", "NoFolder/x.xml", "x"); }, "Nowhere error"},
        {"a negative write size",
         [&]
         {
             // write() takes the size from its string and cannot give a negative one, so the
             // request is made directly.
             auto* job = new RecordingJob(m_journal, "Negative");
             job->requestWrite(name("DataGame/negative.xml"), "x", -1);
         },
         "Negative error"},
    };
    // One process() call per case keeps them apart, since a failure holds back the jobs queued
    // behind it.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        c.request();
        {
            // Watches process() alone; the journal and the request stay outside the block. Without
            // the sanitizer get() is 0 and the limit always holds.
            const LargestAllocation largest;
            queue().process();
            EXPECT_LE(largest.get(), c.allocationLimit);
        }
        const std::vector<std::string> happened = events();
        // Exactly "begin" and the outcome. Served jobs are not deleted inside the loop, as their
        // "deleted" entries would add to the count; it is asserted first because the next line
        // reads the second entry.
        ASSERT_EQ(happened.size(), 2u);
        EXPECT_EQ(happened[1], c.outcome);
    }
    EXPECT_FALSE(fs::exists("DataGame/negative.xml"));

    // An archive that is no archive: its members are simply missing.
    writeAll("data.vlt", cut.substr(0, cut.size() / 2));
    // The end of a zip file holds its directory, so the first half alone cannot be opened as an
    // archive. The old one must be closed, or its members could still be found.
    wsFile::closeArchive();
    read("Gone", "DataGame/cut.bin");
    queue().process();
    EXPECT_EQ(events(), (std::vector<std::string>{"Gone begin", "Gone missing"}));
    queue().deleteFinished();
    // Checked after deleteFinished(), so the deletion of the failed jobs has to be silent too.
    EXPECT_EQ(log.text(), "");
}

// Looks at the queued jobs without serving them. The log holds just the two constructor lines,
// with Null because the names come with the requests.
TEST_F(enASyncFileQueueTest, TheSelfTestQueuesAReadAndAWrite)
{
    enLogCapture log;
    myASync::selfTest();
    EXPECT_EQ(log.text(), "myASync: myASync(Null)\nmyASync: myASync(Null)\n");
    ASSERT_EQ(queue().countJobs(List::reads), 1u);
    ASSERT_EQ(queue().countJobs(List::writes), 1u);
    EXPECT_STREQ(queue().nextRead()->getFileName().getText(), "DataGame/Test.xml");
    enASyncFile* write = queue().nextWrite();
    EXPECT_STREQ(write->getFileName().getText(), "DataGame/Test.txt");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(write->getData().data()), std::size_t(write->getData().size())),
              "Hello World!");
    // They name files of the real data folder: leave those alone.
    delete queue().nextRead();
    // Deleting a job that is still queued must also take it off its list, or the drain in TearDown
    // would meet a dead pointer.
    delete write;
}

// Serves the three outcomes a myASync job logs: missing, saved and loaded. The missing read is
// urgent and comes first, which holds back Test.xml; the write follows in the same pass, and the
// second process() call loads Test.xml.
TEST_F(enASyncFileQueueTest, TheSelfTestJobLogsEachCallback)
{
    writeAll("DataGame/Test.xml", "<T/>");
    enLogCapture log;
    const std::string read = "DataGame/Test.xml";
    const std::string missing = "DataGame/Missing.xml";
    const std::string written = "DataGame/Test.txt";
    (new myASync)->requestRead(enName(read.c_str()), false, false);
    (new myASync)->requestRead(enName(missing.c_str()), true, false);
    (new myASync)->requestWrite(enName(written.c_str()), "Hello World!", 12);
    queue().process();
    queue().process();

    // A pattern is needed because the buffer address differs from run to run; the brackets of the
    // log text are escaped for it. It must match the whole log, so an extra line, such as one from
    // onProgress, would fail the test.
    const std::string expected = "myASync: myASync\\(Null\\)\n"
                                 "myASync: myASync\\(Null\\)\n"
                                 "myASync: myASync\\(Null\\)\n"
                                 "myASync: onBegin\\(" +
                                 missing +
                                 "\\)\n"
                                 "myASync: onErrorExists\\(" +
                                 missing +
                                 "\\)\n"
                                 "myASync: onBegin\\(" +
                                 written +
                                 "\\)\n"
                                 "myASync: onSaved\\(" +
                                 written +
                                 "\\)\n"
                                 "myASync: onBegin\\(" +
                                 read +
                                 "\\)\n"
                                 "myASync: onLoaded\\(" +
                                 read + "\\) \\(Buffer 0x[0-9a-f]+ BufferSize 4\\) \\[<T/>\\]\n";
    EXPECT_TRUE(std::regex_match(log.text(), std::regex(expected))) << log.text();
    EXPECT_EQ(readAll("DataGame/Test.txt"), "Hello World!");
}
