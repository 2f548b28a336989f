// Linked into the test programs that open a display. The GL driver is a
// library loaded and unloaded at run time; once unloaded, the leak checker
// can no longer name it, so its own allocations kept until exit pass our
// suppressions unnamed and fail the run. Keeping every library loaded until
// the process ends leaves them named.
extern "C" int dlclose(void* /*handle*/)
{
    return 0;
}
