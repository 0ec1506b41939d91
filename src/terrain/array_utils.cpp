/*
 * Converts between flat and two-dimensional arrays through two templates that the public int and
 * float overloads wrap. Both directions keep the first index outer, so a square array survives a
 * round trip unchanged.
 */
#include "terrain/array_utils.h"

#include "engine/core/log.h"

#include <cmath>
#include <string>

namespace {

template <class T> Array2D<T> Unflatten(const std::vector<T>& array)
{
    // A length of 10 gives n = 3, so the tenth value is dropped; an empty array gives a 0 x 0
    // result.
    int n = ArrayUtils::SquareSide(array.size());
    Array2D<T> result(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) result(i, j) = array[static_cast<size_t>(ArrayUtils::IX(i, j, n))];
    return result;
}

template <class T> std::vector<T> Flatten(const Array2D<T>& twoDimArray)
{
    int rows = twoDimArray.GetLength0(), columns = twoDimArray.GetLength1();
    std::vector<T> result(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) result[static_cast<size_t>(j + i * columns)] = twoDimArray(i, j);
    return result;
}

} // namespace

int ArrayUtils::SquareSide(size_t length)
{
    // The cast truncates, so 15 starts at 3; 3 * 3 fits and 4 * 4 does not, so neither loop below
    // changes it.
    auto n = static_cast<size_t>(std::sqrt(static_cast<double>(length)));
    // The double square root can be one off for very large lengths; settle it with integers.
    while (n > 0 && n * n > length) --n;
    while ((n + 1) * (n + 1) <= length) ++n;
    return static_cast<int>(n);
}

Array2D<int32_t> ArrayUtils::OneDimensionalArrayToTwoDimensionalArray(const std::vector<int32_t>& array)
{
    return Unflatten(array);
}

Array2D<float> ArrayUtils::OneDimensionalArrayToTwoDimensionalArray(const std::vector<float>& array)
{
    return Unflatten(array);
}

std::vector<int32_t> ArrayUtils::TwoDimensionalArrayToOneDimensionalArray(const Array2D<int32_t>& twoDimArray)
{
    std::vector<int32_t> result = Flatten(twoDimArray);
    engine::Log::Info(engine::LogChannel::Terrain, "Array size : " + std::to_string(result.size()));
    return result;
}

std::vector<float> ArrayUtils::TwoDimensionalArrayToOneDimensionalArray(const Array2D<float>& twoDimArray)
{
    return Flatten(twoDimArray);
}
