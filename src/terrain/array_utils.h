#pragma once
// Conversions between a mesh grid's square arrays and the flat arrays of its stored record.
#include "terrain/array_2d.h"

#include <cstdint>
#include <vector>

class ArrayUtils
{
public:
    // Side n = the square root of the length, truncated; [i, j] = array[i * n + j]. Values past n * n
    // are not used.
    static Array2D<int32_t> OneDimensionalArrayToTwoDimensionalArray(const std::vector<int32_t>& array);
    static Array2D<float> OneDimensionalArrayToTwoDimensionalArray(const std::vector<float>& array);

    // Flat copy, [j + i * columns] = twoDimArray[i, j]. The int version also logs the length.
    static std::vector<int32_t> TwoDimensionalArrayToOneDimensionalArray(const Array2D<int32_t>& twoDimArray);
    static std::vector<float> TwoDimensionalArrayToOneDimensionalArray(const Array2D<float>& twoDimArray);

    static int IX(int x, int y, int size) { return y + x * size; }

    // The truncated square root of a length, exact for every size_t.
    static int SquareSide(size_t length);
};
