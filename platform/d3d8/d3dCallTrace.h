#pragma once
// Follows a running program's device calls: when the environment names a file
// in KORLAN_D3D_TRACE, every call is appended to it as a line of text,
// flushed at each present. Without the variable it writes nothing.
#include <cstdio>

#include "platform/d3d8/d3dCall.h"

class d3dCallTrace
{
public:
    static constexpr const char* kVariable = "KORLAN_D3D_TRACE";

    d3dCallTrace();
    ~d3dCallTrace();
    d3dCallTrace(const d3dCallTrace&) = delete;
    d3dCallTrace& operator=(const d3dCallTrace&) = delete;

    void write(const d3dCall& call);

private:
    std::FILE* m_file = nullptr;
};
