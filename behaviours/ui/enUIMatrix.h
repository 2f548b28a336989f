#pragma once

struct geF44m;

// The placement the UI elements give their parts: a uniform scale that
// keeps the matrix's own position row.
class enUIMatrix
{
public:
    static void setUniformScale(geF44m& matrix, float scale);
};
