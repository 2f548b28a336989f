#pragma once

class enCommandLine;

// Turns the program's command line into the argument list, before anything
// else runs. A line is cut at blanks; a double quote opens an argument that
// may hold blanks and the next double quote (or the line's end) closes it.
// A piece longer than kMaxPieceLength characters as written in the line,
// quotes included, is not stored. Linear in the line's length.
class wsCommandLineSplit
{
public:
    static constexpr int kMaxPieceLength = 254;

    // The Windows form: one command text (null or empty gives no argument).
    static void splitLine(const char* line, enCommandLine& out);

    // The form the host gives: arguments already split, program name left
    // out. Each argument is the piece it would be in a line (quoted when it
    // holds a blank or is empty), so the same length rule drops the same ones.
    static void addArguments(int count, const char* const* arguments, enCommandLine& out);
};
