// Empties the main thread's message queue once per pass of the main loop and
// says whether the program was asked to quit. It never waits: with nothing
// pending it returns at once. Stateless; one instance.
#pragma once

class wsMessagePump {
public:
    static wsMessagePump& instance();

    // False when the quit message was taken; true once the queue is empty.
    bool pump();
    // Posts the quit message (exit code 0); the main loop ends at its next pump.
    void quit();

private:
    wsMessagePump() = default;
};
