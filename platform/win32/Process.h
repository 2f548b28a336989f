// Starts a program as a new process, without a shell: the path and each
// argument reach the program exactly as given and nothing in them is
// interpreted. The child inherits the environment; it runs in the given folder
// while ours stays where it is.
#pragma once

#include <string>
#include <vector>

namespace win32 {

// With wait: blocks until the child ends and returns its exit code (128 plus the
// signal number when a signal ended it). Without: returns the child's process id
// at once; the child is the caller's to reap. -1 when it could not be started:
// no such program, not executable, no such folder.
int startProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& directory, bool wait);

// The absolute path of the running program's file; empty when the system cannot tell.
std::string ownProgramPath();

}  // namespace win32
