#pragma once

// Told by the video player what became of the requested video.
class enVideoListener
{
public:
    virtual ~enVideoListener() = default;

    virtual void videoStarted() {}
    virtual void videoFinished() {}
    virtual void videoFailed() {}
};
