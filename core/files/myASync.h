#pragma once

#include "core/files/enASyncFile.h"

// The debug self-test of the file-job queue: a job whose callbacks only log
// what happens to it. selfTest() queues a read of "DataGame/Test.xml" and a
// write of "Hello World!" to "DataGame/Test.txt"; the next step serves them.
class myASync : public enASyncFile
{
public:
    static void selfTest();

    myASync();

protected:
    void onBegin() override;
    void onErrorExists() override;
    void onErrorRW() override;
    void onLoaded() override;
    void onProgress(int percentDone) override;
    void onSaved() override;
};
