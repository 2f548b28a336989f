#include "physics/contacts/gaLcpSolver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace
{
constexpr float kLargestStep = std::numeric_limits<float>::max();
// A sound problem clamps or frees each index a few times at most; past this
// many pivots for one index the problem is degenerate and the drive ends.
constexpr std::size_t kPivotsPerIndex = 64;

std::size_t at(std::int32_t i)
{
    return static_cast<std::size_t>(i);
}

bool contains(const std::vector<std::int32_t>& set, std::int32_t i)
{
    return std::find(set.begin(), set.end(), i) != set.end();
}

void removeFrom(std::vector<std::int32_t>& set, std::int32_t i)
{
    set.erase(std::find(set.begin(), set.end(), i));
}
} // namespace

void gaLcpSolver::solve(const gaDenseMatrix& a, const std::vector<float>& b, std::vector<float>& x)
{
    const std::size_t n = a.size();
    // A is only read, so it is used in place.
    m_a = &a;
    m_finite = a.allFinite();
    m_b.assign(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(n, b.size())));
    m_b.resize(n, 0.0f);
    m_f.assign(n, 0.0f);
    m_df.assign(n, 0.0f);
    m_dw.assign(n, 0.0f);
    m_clamped.clear();
    m_free.clear();
    m_w = m_b;
    for (std::size_t d = 0; d < n; ++d)
        drive(static_cast<std::int32_t>(d));
    m_a = nullptr;
    x = m_f;
}

void gaLcpSolver::drive(std::int32_t d)
{
    if (m_w[at(d)] >= -kEpsilon)
    {
        m_free.push_back(d);
        return;
    }
    const std::size_t pivotLimit = kPivotsPerIndex * (m_f.size() + 1);
    for (std::size_t pivot = 0; pivot < pivotLimit; ++pivot)
    {
        if (!findDirection(d))
            break;
        updateChange();
        float step = 0.0f;
        std::int32_t blocking = -1;
        findStep(d, step, blocking);
        // A tiny step blocked by another index is not taken; nothing blocking,
        // or an infinite step (d's own w does not move), has no sound move.
        if (blocking != d && std::fabs(step) < kEpsilon)
            break;
        if (blocking < 0 || !std::isfinite(step))
            break;
        addScaled(m_f, m_df, step);
        addScaled(m_w, m_dw, step);
        if (contains(m_clamped, blocking))
        {
            removeFrom(m_clamped, blocking);
            m_free.push_back(blocking);
        }
        else if (contains(m_free, blocking))
        {
            removeFrom(m_free, blocking);
            m_clamped.push_back(blocking);
        }
        else
        {
            m_clamped.push_back(blocking);
            return;
        }
    }
    m_free.push_back(d);
}

bool gaLcpSolver::findDirection(std::int32_t d)
{
    std::fill(m_df.begin(), m_df.end(), 0.0f);
    m_df[at(d)] = 1.0f;
    const std::size_t k = m_clamped.size();
    if (k == 0)
        return true;
    // Every entry of the sub-system is written below.
    m_subMatrix.reshape(k);
    m_subRight.resize(k);
    for (std::size_t r = 0; r < k; ++r)
    {
        for (std::size_t q = 0; q < k; ++q)
            m_subMatrix.at(r, q) = m_a->at(at(m_clamped[r]), at(m_clamped[q]));
        m_subRight[r] = -m_a->at(at(m_clamped[r]), at(d));
    }
    gaDenseMatrix::solve(m_subMatrix, m_subRight, m_subSolution);
    for (std::size_t r = 0; r < k; ++r)
    {
        if (!std::isfinite(m_subSolution[r]))
            return false;
        m_df[at(m_clamped[r])] = m_subSolution[r];
    }
    return true;
}

void gaLcpSolver::updateChange()
{
    if (!m_finite)
    {
        gaDenseMatrix::multiply(*m_a, m_df, m_dw);
        return;
    }
    m_moving.clear();
    for (std::size_t j = 0; j < m_dw.size(); ++j)
        if (m_df[j] != 0.0f)
            m_moving.push_back(j);
    gaDenseMatrix::multiplyColumns(*m_a, m_df, m_moving, m_dw);
}

void gaLcpSolver::findStep(std::int32_t d, float& step, std::int32_t& blocking) const
{
    step = kLargestStep;
    blocking = -1;
    if (m_dw[at(d)] > -kEpsilon)
    {
        blocking = d;
        // d is only driven with w[d] < -ε, so a self change of zero or below
        // never brings w[d] up: an endless step, which the drive refuses
        // unless another index blocks first. Dividing by a tiny negative
        // change would give a huge backward step and a negative push.
        step = m_dw[at(d)] <= 0.0f ? std::numeric_limits<float>::infinity() : -m_w[at(d)] / m_dw[at(d)];
        if (std::fabs(step) < kEpsilon)
        {
            blocking = -1;
            return;
        }
    }
    for (std::int32_t i : m_clamped)
    {
        if (m_df[at(i)] < 0.0f)
        {
            const float candidate = -m_f[at(i)] / m_df[at(i)];
            if (candidate < step)
            {
                step = candidate;
                blocking = i;
            }
        }
    }
    for (std::int32_t i : m_free)
    {
        if (m_dw[at(i)] < 0.0f)
        {
            const float candidate = -m_w[at(i)] / m_dw[at(i)];
            if (candidate < step)
            {
                step = candidate;
                blocking = i;
            }
        }
    }
}
