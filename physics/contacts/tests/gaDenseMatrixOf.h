#pragma once

#include "physics/contacts/gaDenseMatrix.h"

#include <vector>

// A square matrix written row by row, for tests.
inline gaDenseMatrix denseMatrixOf(const std::vector<std::vector<float>>& rows)
{
    gaDenseMatrix m;
    m.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows.size(); ++j)
            m.at(i, j) = rows[i][j];
    return m;
}
