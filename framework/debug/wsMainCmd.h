#pragma once

// The base of the main window's debug commands: a name and three operations,
// each doing nothing here. The name is not copied: every command is given a
// text that lives as long as the program (its class name, or "?").
class wsMainCmd
{
public:
    explicit wsMainCmd(const char* name) : m_name(name) {}
    virtual ~wsMainCmd() = default;

    wsMainCmd(const wsMainCmd&) = delete;
    wsMainCmd& operator=(const wsMainCmd&) = delete;

    // The first execution; the result is the command's own (true here).
    virtual bool run() { return true; }
    virtual void redo() {}
    virtual void undo() {}

    const char* getName() const { return m_name; }

private:
    const char* m_name;
};
