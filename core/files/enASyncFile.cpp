/*
 * Moves a file job between the queue's lists as it is requested, started and finished, firing its
 * callbacks on the way. A request only stores what is needed and picks a list; the queue does the
 * file work and calls back into the finish and fail methods. A new job starts out idle, so its
 * request must come before the next deleteFinished.
 */
#include "core/files/enASyncFile.h"

#include "core/files/enASyncFileQueue.h"

enASyncFile::enASyncFile()
{
    m_link.job = this;
    enASyncFileQueue::instance().moveToFront(*this, enASyncFileQueue::List::idle);
}

enASyncFile::~enASyncFile()
{
    enASyncFileQueue::unlink(m_link);
}

void enASyncFile::requestRead(enName fileName, bool urgent, bool runNow)
{
    enASyncFileQueue& queue = enASyncFileQueue::instance();
    m_data.release();
    m_fileName = fileName;
    // The queue serves from the back. If A, B and then urgent U are requested, the list runs B, A,
    // U from the front and is served U, A, B.
    if (urgent)
        queue.moveToBack(*this, enASyncFileQueue::List::reads);
    else
        queue.moveToFront(*this, enASyncFileQueue::List::reads);
    if (runNow)
        queue.process();
}

void enASyncFile::requestWrite(enName fileName, const void* bytes, std::int32_t size)
{
    m_data.assign(bytes, size, true);
    m_writeSize = size;
    m_fileName = fileName;
    enASyncFileQueue::instance().moveToFront(*this, enASyncFileQueue::List::writes);
}

void enASyncFile::startJob()
{
    enASyncFileQueue::instance().moveToFront(*this, enASyncFileQueue::List::inProgress);
    onBegin();
}

void enASyncFile::failOpen()
{
    // The move comes before the callback, because a new request made inside the callback puts the
    // job on a waiting list, and a later move to idle would undo that.
    enASyncFileQueue::instance().moveToFront(*this, enASyncFileQueue::List::idle);
    onErrorExists();
}

void enASyncFile::failIo()
{
    enASyncFileQueue::instance().moveToFront(*this, enASyncFileQueue::List::idle);
    onErrorRW();
}

void enASyncFile::finishRead(const void* bytes, std::int32_t size)
{
    m_data.assign(bytes, size, false);
    enASyncFileQueue::instance().moveToFront(*this, enASyncFileQueue::List::idle);
    onLoaded();
    // The bytes are the queue's and are freed next: keep no pointer to them.
    m_data.clear();
}

void enASyncFile::finishWrite()
{
    enASyncFileQueue::instance().moveToFront(*this, enASyncFileQueue::List::idle);
    onSaved();
}
