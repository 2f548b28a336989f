/*
 * Takes waiting file jobs one at a time, does the whole read or write, and hands the result to the
 * job's finish or fail method. Each list is a ring of links around a sentinel, and a job's link
 * sits in one ring at a time. Starting a job takes it off its waiting ring, so the loops then see
 * the next one; its outcome moves it to idle, where deleteFinished collects it.
 */
#include "core/files/enASyncFileQueue.h"

#include "core/files/enDataFolders.h"
#include "core/files/enFile.h"
#include "core/files/enFileUtil.h"
#include "core/files/wsFile.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <string>

namespace
{
constexpr const char* kBackupSuffix = "#";

// The working folder, then the job's file name with the game's separators.
std::string jobPath(const enASyncFile& job)
{
    const char* text = job.getFileName().getText();
    std::string name = text != nullptr ? text : "";
    std::replace(name.begin(), name.end(), '/', '\\');
    return enDataFolders::instance().getRootPath() + name;
}
}

enASyncFileQueue& enASyncFileQueue::instance()
{
    // Job links point into the queue's sentinels, so the queue has to outlive every job, even one
    // destroyed during shutdown.
    static enASyncFileQueue* const queue = new enASyncFileQueue;
    return *queue;
}

void enASyncFileQueue::process()
{
    processReads();
    processWrites();
}

void enASyncFileQueue::processReads()
{
    while (enASyncFile* job = nextRead())
    {
        job->startJob();
        wsFile file;
        if (!file.open(jobPath(*job).c_str(), false, true))
        {
            job->failOpen();
            return;
        }
        const std::uint32_t size = file.size();
        // A member's size is only what the archive claims: check it before allocating.
        const bool fits = file.sizeHolds() && size <= std::uint32_t(std::numeric_limits<std::int32_t>::max());
        // At least one byte is allocated, so an empty file still gives a non-null pointer and
        // counts as read. A size above 2147483647 would not fit the signed size a job takes, and
        // ends in failIo.
        std::unique_ptr<std::uint8_t[]> bytes(
            fits ? new (std::nothrow) std::uint8_t[std::max<std::uint32_t>(size, 1)] : nullptr);
        const bool read = bytes != nullptr && file.read(bytes.get(), size);
        file.close();
        if (!read)
        {
            job->failIo();
            return;
        }
        job->finishRead(bytes.get(), std::int32_t(size));
    }
}

void enASyncFileQueue::processWrites()
{
    while (enASyncFile* job = nextWrite())
    {
        job->startJob();
        const enDataBlock& data = job->getData();
        // A copy that the heap refused must not save as an empty file.
        const bool whole = data.size() == job->m_writeSize;
        const std::string path = jobPath(*job);
        const std::string backup = path + kBackupSuffix;
        // When the copy is incomplete, writeFileSafely is not called at all and the file on disk
        // stays as it was.
        const bool saved =
            whole && writeFileSafely(path.c_str(), backup.c_str(),
                                     [&](enFile& file) { return file.write(data.data(), std::uint32_t(data.size())); });
        if (!saved)
        {
            job->failIo();
            return;
        }
        job->finishWrite();
    }
}

enASyncFile* enASyncFileQueue::nextRead()
{
    return back(List::reads);
}

enASyncFile* enASyncFileQueue::nextWrite()
{
    return back(List::writes);
}

void enASyncFileQueue::deleteFinished()
{
    // The job's destructor unlinks it, which brings the next job to the back. Do not call this
    // from a job's callback: a finished job is already idle by then and would be deleted while
    // still in use.
    while (enASyncFile* job = back(List::idle))
        delete job;
}

std::size_t enASyncFileQueue::countJobs(List list) const
{
    const enASyncFileLink& sentinel = m_lists[std::size_t(list)];
    std::size_t count = 0;
    for (const enASyncFileLink* link = sentinel.next; link != &sentinel; link = link->next)
        ++count;
    return count;
}

void enASyncFileQueue::moveToFront(enASyncFile& job, List list)
{
    unlink(job.m_link);
    insertAfter(job.m_link, m_lists[std::size_t(list)]);
}

void enASyncFileQueue::moveToBack(enASyncFile& job, List list)
{
    // Unlinking comes first: were the job already last in this list, the sentinel's prev would be
    // the job itself.
    unlink(job.m_link);
    insertAfter(job.m_link, *m_lists[std::size_t(list)].prev);
}

void enASyncFileQueue::insertAfter(enASyncFileLink& link, enASyncFileLink& position)
{
    // position.next must be read before it is overwritten. In an empty list it is the sentinel
    // itself, so both of the sentinel's pointers end up at the new link.
    link.prev = &position;
    link.next = position.next;
    position.next->prev = &link;
    position.next = &link;
}

void enASyncFileQueue::unlink(enASyncFileLink& link)
{
    link.prev->next = link.next;
    link.next->prev = link.prev;
    link.prev = &link;
    link.next = &link;
}

enASyncFile* enASyncFileQueue::back(List list)
{
    // An empty list's sentinel points to itself and has a null job; that null ends the serving
    // loops.
    return m_lists[std::size_t(list)].prev->job;
}
