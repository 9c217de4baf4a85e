// The steps of an algorithm's trace, kept within a bound: the first `head`
// steps and the last `tail` ones, and the count of all of them. A run of a
// million steps on long numbers thus keeps a few hundred for the window while
// the answer itself stays complete. add() costs one move of the step.
//
// An algorithm whose steps are costly to build (copies of long numbers)
// builds only those that are kept: it adds steps while headOpen(), counts
// the ones in the middle with skip(), and adds the last tailCapacity() ones
// once it knows them (the extended Euclidean algorithm rebuilds them
// backwards from its final state).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace numtheory {

template <class T> class Steps
{
public:
    explicit Steps(std::size_t head = 200, std::size_t tail = 20) : m_headCap(head), m_tailCap(tail)
    {
    }

    void add(T step)
    {
        ++m_total;
        if (m_head.size() < m_headCap) {
            m_head.push_back(std::move(step));
        } else if (m_tailCap > 0) {
            if (m_tail.size() < m_tailCap)
                m_tail.push_back(std::move(step));
            else {
                m_tail[m_tailStart] = std::move(step);
                m_tailStart = (m_tailStart + 1) % m_tailCap;
            }
        }
    }

    // Whether the next step added goes into the head.
    bool headOpen() const { return m_head.size() < m_headCap; }
    std::size_t tailCapacity() const { return m_tailCap; }

    // Counts `count` steps that are not kept. The tail then holds only the
    // steps added after this call, so the steps added next must be the
    // last ones (at most tailCapacity() of them are kept).
    void skip(std::size_t count)
    {
        if (count == 0)
            return;
        m_total += count;
        m_tail.clear();
        m_tailStart = 0;
    }

    // All steps taken, kept or not.
    std::size_t total() const { return m_total; }
    // Steps between head() and tail() that were not kept.
    std::size_t omitted() const { return m_total - m_head.size() - m_tail.size(); }
    const std::vector<T> &head() const { return m_head; }
    // The last kept steps, oldest first.
    std::vector<T> tail() const
    {
        std::vector<T> ordered;
        ordered.reserve(m_tail.size());
        for (std::size_t i = 0; i < m_tail.size(); ++i)
            ordered.push_back(m_tail[(m_tailStart + i) % m_tail.size()]);
        return ordered;
    }
    // The last step kept; throws std::out_of_range when none is (an empty
    // trace, or one that keeps no step at all).
    const T &last() const
    {
        if (m_head.empty() && m_tail.empty())
            throw std::out_of_range("the trace holds no step");
        if (m_tail.empty())
            return m_head.back();
        return m_tail[(m_tailStart + m_tail.size() - 1) % m_tail.size()];
    }
    bool empty() const { return m_total == 0; }

private:
    std::size_t m_headCap, m_tailCap;
    std::size_t m_total = 0;
    std::vector<T> m_head;
    std::vector<T> m_tail;
    std::size_t m_tailStart = 0;
};

} // namespace numtheory
