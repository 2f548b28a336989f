#pragma once

// The input handler of one engine controller: the input manager makes it on
// first sight of the controller and calls update once per step, before any
// behaviour runs. This base is the handler of a kind nobody reads: it
// writes nothing.
class enControllerHandler
{
public:
    virtual ~enControllerHandler() = default;
    virtual void update() {}
};
