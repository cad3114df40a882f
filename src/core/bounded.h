/*
 * Provides arrays and tables indexed from a chosen lower bound to an upper bound that is itself
 * valid. They start empty; redim sets the bounds and fills the cells with default values, and
 * release empties them again. Indexing for reading or writing goes through slot, which checks the
 * index and turns it into a position in one vector. The check throws before a cell is touched, so
 * a caller can probe its furthest cells first and change nothing if one is missing.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// An index outside a table's bounds, thrown in every build type: the current
// action catches it and reports its own failure, and a test can check it.
class IndexOutOfRange : public std::out_of_range {
public:
    explicit IndexOutOfRange(const std::string &what) : std::out_of_range(what) {}
};

namespace bounded_detail {
[[noreturn]] void fail(const char *what, long index, long lower, long upper);
}

// A one-dimensional array with inclusive bounds lower..upper; empty until sized.
template <typename T>
class BoundedArray {
public:
    void redim(int lower, int upper)
    {
        m_lower = lower;
        // The old contents are dropped even if the bounds stay the same, and references to
        // elements become invalid.
        m_items.assign(upper >= lower ? std::size_t(upper - lower + 1) : 0, T());
    }
    void release() { m_items.clear(); m_lower = 0; }
    bool isEmpty() const { return m_items.empty(); }
    int lower() const { return m_lower; }
    // An empty array gives lower - 1, so slot refuses every index.
    int upper() const { return m_lower + int(m_items.size()) - 1; }

    T &operator[](int i) { return m_items[slot(i)]; }
    const T &operator[](int i) const { return m_items[slot(i)]; }

private:
    std::size_t slot(int i) const
    {
        if (i < m_lower || i > upper()) {
            bounded_detail::fail("array", i, m_lower, upper());
        }
        return std::size_t(i - m_lower);
    }

    int m_lower = 0;
    std::vector<T> m_items;
};

// A two-dimensional table with inclusive bounds on both axes.
template <typename T>
class BoundedTable {
public:
    void redim(int rowLower, int rowUpper, int colLower, int colUpper)
    {
        m_rowLower = rowLower;
        m_colLower = colLower;
        m_rows = rowUpper >= rowLower ? rowUpper - rowLower + 1 : 0;
        m_cols = colUpper >= colLower ? colUpper - colLower + 1 : 0;
        m_items.assign(std::size_t(m_rows) * std::size_t(m_cols), T());
    }
    void release() { redim(0, -1, 0, -1); }
    bool isEmpty() const { return m_items.empty(); }
    int rowLower() const { return m_rowLower; }
    int rowUpper() const { return m_rowLower + m_rows - 1; }
    int colLower() const { return m_colLower; }
    int colUpper() const { return m_colLower + m_cols - 1; }

    T &operator()(int row, int col) { return m_items[slot(row, col)]; }
    const T &operator()(int row, int col) const { return m_items[slot(row, col)]; }

private:
    std::size_t slot(int row, int col) const
    {
        if (row < m_rowLower || row > rowUpper()) {
            bounded_detail::fail("table row", row, m_rowLower, rowUpper());
        }
        // Without its own check, a column past the end would land in the next row.
        if (col < m_colLower || col > colUpper()) {
            bounded_detail::fail("table column", col, m_colLower, colUpper());
        }
        // With rows 0..5 and columns 1..31, cell (2, 3) is at 2 x 31 + 2 = 64.
        return std::size_t(row - m_rowLower) * std::size_t(m_cols) + std::size_t(col - m_colLower);
    }

    int m_rowLower = 0;
    int m_colLower = 0;
    int m_rows = 0;
    int m_cols = 0;
    std::vector<T> m_items;
};
