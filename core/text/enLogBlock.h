#pragma once

// One "{" ... "}" block of a dump: the constructor writes "{" on its own
// line and raises the log's indent level, the destructor lowers it and
// writes "}". The line that names the block is the caller's to write first.
class enLogBlock
{
public:
    enLogBlock();
    ~enLogBlock();

    enLogBlock(const enLogBlock&) = delete;
    enLogBlock& operator=(const enLogBlock&) = delete;
};
