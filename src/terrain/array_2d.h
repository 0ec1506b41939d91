#pragma once
// A square-or-rectangular array of values addressed [x, y], stored flat with the first index outer
// (the value of (x, y) sits at x * columns + y), so a whole map can be copied, compared and swept as
// one block.
#include <cstddef>
#include <vector>

template <class T> class Array2D
{
public:
    Array2D() = default;
    Array2D(int rows, int columns, const T& fill = T{}) { Assign(rows, columns, fill); }

    // Resizes and fills every entry; keeps the storage when the size does not grow.
    void Assign(int rows, int columns, const T& fill = T{})
    {
        rows_ = rows > 0 ? rows : 0;
        columns_ = columns > 0 ? columns : 0;
        values_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(columns_), fill);
    }

    // First dimension (x) and second dimension (y).
    int GetLength0() const { return rows_; }
    int GetLength1() const { return columns_; }
    size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < rows_ && y < columns_; }

    T& operator()(int x, int y) { return values_[Index(x, y)]; }
    const T& operator()(int x, int y) const { return values_[Index(x, y)]; }

    T* data() { return values_.data(); }
    const T* data() const { return values_.data(); }
    // Row x: the values (x, 0) .. (x, columns - 1).
    T* row(int x) { return values_.data() + Index(x, 0); }
    const T* row(int x) const { return values_.data() + Index(x, 0); }
    const std::vector<T>& values() const { return values_; }
    std::vector<T>& values() { return values_; }

    friend bool operator==(const Array2D& a, const Array2D& b) = default;

private:
    size_t Index(int x, int y) const
    {
        return static_cast<size_t>(x) * static_cast<size_t>(columns_) + static_cast<size_t>(y);
    }

    int rows_ = 0;
    int columns_ = 0;
    std::vector<T> values_;
};
