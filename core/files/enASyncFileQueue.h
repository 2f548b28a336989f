#pragma once

#include "core/files/enASyncFile.h"

#include <array>
#include <cstddef>

// The one queue of file jobs: four lists (in progress, idle, reads, writes).
// process() serves every waiting read and then every waiting write, whole
// files at a time, on the caller's thread; the main loop calls it once per
// fixed step, after deleteFinished() has removed the jobs of the step before.
// A failed read or write leaves the rest of its kind for the next processing.
// Logs nothing: the job classes report their own failures.
class enASyncFileQueue
{
public:
    enum class List
    {
        inProgress,
        idle,
        reads,
        writes,
        count
    };

    // Made on first use, never destroyed.
    static enASyncFileQueue& instance();

    enASyncFileQueue(const enASyncFileQueue&) = delete;
    enASyncFileQueue& operator=(const enASyncFileQueue&) = delete;

    void process();
    void processReads();
    void processWrites();

    // The job served next: the back of its list; null when none waits.
    enASyncFile* nextRead();
    enASyncFile* nextWrite();

    // Deletes every idle job, from the back of the list.
    void deleteFinished();

    std::size_t countJobs(List list) const;

private:
    friend class enASyncFile;

    enASyncFileQueue() = default;

    // Moves the job (out of whatever list holds it) to the front or the back.
    void moveToFront(enASyncFile& job, List list);
    void moveToBack(enASyncFile& job, List list);
    static void insertAfter(enASyncFileLink& link, enASyncFileLink& position);
    static void unlink(enASyncFileLink& link);
    enASyncFile* back(List list);

    std::array<enASyncFileLink, std::size_t(List::count)> m_lists;
};
