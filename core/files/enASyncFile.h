#pragma once

#include "core/files/enDataBlock.h"
#include "core/text/enName.h"

#include <cstdint>

class enASyncFile;

// A job's place in one of the queue's circular lists; a list's sentinel has
// no job.
struct enASyncFileLink
{
    enASyncFileLink* prev = this;
    enASyncFileLink* next = this;
    enASyncFile* job = nullptr;
};

// One whole-file read or write, done by enASyncFileQueue on the main thread
// when it next processes, and reported through the virtual callbacks. Make a
// job with new, request once, and forget it: the queue deletes it in the step
// after it finishes. A loaded file's bytes are valid only inside onLoaded.
class enASyncFile
{
public:
    // An idle job with no data and the name "Null".
    enASyncFile();
    virtual ~enASyncFile();

    enASyncFile(const enASyncFile&) = delete;
    enASyncFile& operator=(const enASyncFile&) = delete;

    // fileName: relative to the working folder, '/' separated. An urgent read
    // is served before every waiting one (the latest urgent first); others in
    // the order requested. runNow processes the queue at once.
    void requestRead(enName fileName, bool urgent, bool runNow);
    // Copies the bytes; the file is saved with a "#" backup of its old content.
    void requestWrite(enName fileName, const void* bytes, std::int32_t size);

    enName getFileName() const { return m_fileName; }
    const enDataBlock& getData() const { return m_data; }

protected:
    virtual void onBegin() {}
    virtual void onErrorExists() {}                 // a read found no file
    virtual void onErrorRW() {}                     // any other failure of a read or a write
    virtual void onLoaded() {}                      // getData() holds the file's bytes
    virtual void onProgress(int /*percentDone*/) {} // never called: files move whole
    virtual void onSaved() {}

private:
    friend class enASyncFileQueue;

    // The queue's moves: each puts the job at the front of its new list, then
    // calls the callback.
    void startJob();
    void failOpen();
    void failIo();
    void finishRead(const void* bytes, std::int32_t size);
    void finishWrite();

    enASyncFileLink m_link;
    enDataBlock m_data;
    enName m_fileName;
    std::int32_t m_writeSize = 0; // what requestWrite was given, to notice a failed copy
};
