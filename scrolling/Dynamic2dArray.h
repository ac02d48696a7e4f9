#pragma once
// Dynamic2dArray<T>: a grid kept as a vector of rows, element (r, c) being row r, column c.
// Its users keep it rectangular: Cols is the length of row 0, and every operation that grows
// the grid grows every row alike. Cells have no bounds check; callers test Rows and Cols or
// call EnsureSize first.
//
// Two hooks let an element type manage what its cells hold: ClearElement runs for every
// cell that Clear or RemoveRow drops, AfterCopyElement for every cell that CopyFrom wrote.
// Both do nothing here. The destructor clears with these base hooks (a derived class's
// overrides are gone by then), so a grid frees nothing on its own: its owner clears it
// first. Shrinking through Resize or SetSize drops cells without the hook.

#include <algorithm>
#include <vector>

template <class T>
class Dynamic2dArray {
public:
    Dynamic2dArray() = default;
    Dynamic2dArray(const Dynamic2dArray&) = delete;
    Dynamic2dArray& operator=(const Dynamic2dArray&) = delete;
    virtual ~Dynamic2dArray() { Clear(); }

    // New cells are default-constructed.
    virtual void Resize(int rowCount, int colCount) { Grow(rowCount, colCount, T()); }
    // New cells are copies of defaultElement.
    virtual void SetSize(int rowCount, int colCount) { Grow(rowCount, colCount, defaultElement); }
    // Makes cell (row, col) exist.
    virtual void EnsureSize(int row, int col) {
        if (Rows() == 0) {
            SetSize(row + 1, col + 1);
        } else if (Rows() < row + 1 || Cols() < col + 1) {
            SetSize(std::max(Rows(), row + 1), std::max(Cols(), col + 1));
        }
    }
    virtual void Clear() {
        for (int r = 0; r < Rows(); ++r) {
            for (int c = 0; c < int(rows[size_t(r)].size()); ++c) ClearElement(r, c);
        }
        rows.clear();
    }
    virtual void ClearElement(int, int) {}
    virtual void CopyFrom(const Dynamic2dArray& other) {
        Clear();
        SetSize(other.Rows(), other.Cols());
        for (int r = 0; r < Rows(); ++r) {
            for (int c = 0; c < Cols(); ++c) {
                rows[size_t(r)][size_t(c)] = other.rows[size_t(r)][size_t(c)];
                AfterCopyElement(r, c);
            }
        }
    }
    virtual void AfterCopyElement(int, int) {}

    int Rows() const { return int(rows.size()); }
    int Cols() const { return rows.empty() ? 0 : int(rows[0].size()); }
    std::vector<T>& Row(int r) { return rows[size_t(r)]; }
    const std::vector<T>& Row(int r) const { return rows[size_t(r)]; }
    // Drops row r (through ClearElement); the rows below move up.
    void RemoveRow(int r) {
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c) ClearElement(r, c);
        rows.erase(rows.begin() + r);
    }

protected:
    std::vector<std::vector<T>> rows;
    T defaultElement{};

private:
    void Grow(int rowCount, int colCount, const T& fill) {
        rows.resize(size_t(std::max(rowCount, 0)));
        for (std::vector<T>& row : rows) row.resize(size_t(std::max(colCount, 0)), fill);
    }
};
