/*
 * Logs each callback of a file job with the job's file name, and queues one read and one write
 * that show them. A job has no file until its request is made, so the constructor logs the name as
 * Null.
 */
#include "core/files/myASync.h"

#include "core/text/enLog.h"

namespace
{
constexpr const char* kReadName = "DataGame/Test.xml";
constexpr const char* kWriteName = "DataGame/Test.txt";
constexpr char kWriteText[] = "Hello World!";
}

// Both jobs are left to the queue, which deletes them once served. The write leaves out the
// terminating zero: 13 - 1 = 12 bytes.
void myASync::selfTest()
{
    (new myASync)->requestRead(enName(kReadName), false, false);
    (new myASync)->requestWrite(enName(kWriteName), kWriteText, sizeof kWriteText - 1);
}

myASync::myASync()
{
    logPrintf("myASync: myASync(%s)\n", getFileName().getText());
}

void myASync::onBegin()
{
    logPrintf("myASync: onBegin(%s)\n", getFileName().getText());
}

void myASync::onErrorExists()
{
    logPrintf("myASync: onErrorExists(%s)\n", getFileName().getText());
}

void myASync::onErrorRW()
{
    logPrintf("myASync: onErrorRW(%s)\n", getFileName().getText());
}

void myASync::onLoaded()
{
    const enDataBlock& data = getData();
    logPrintf("myASync: onLoaded(%s) (Buffer %p BufferSize %d) [", getFileName().getText(),
              static_cast<const void*>(data.data()), data.size());
    // Goes by the size, since file bytes need not end in a zero.
    for (std::int32_t i = 0; i < data.size(); ++i)
        logPrintf("%c", data.data()[i]);
    logPrintf("]\n");
}

void myASync::onProgress(int percentDone)
{
    logPrintf("myASync: onProgress(%s) (%d%%)\n", getFileName().getText(), percentDone);
}

void myASync::onSaved()
{
    logPrintf("myASync: onSaved(%s)\n", getFileName().getText());
}
