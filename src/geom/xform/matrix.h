// The 4 x 4 matrix record and its arithmetic.
#pragma once

#include <array>
#include <cstdint>

#include "base/vector.h"

namespace qm {

// What the writer of a matrix promises about its elements. Each type keeps the constraints of the one before it.
enum class MatrixType : uint8_t {
  kGeneral,
  kAffine,          // The bottom row is 0 0 0 1.
  kPlanar,          // x and y do not mix with z.
  kScaleTranslate,  // x and y do not mix with each other.
  kIdentity,
};

constexpr MatrixType XformProductType(MatrixType a, MatrixType b) { return Min(a, b); }

inline constexpr float kRadiansPerDegree = 0.017453292f;

struct Matrix;

// Reads as many floats as its slot says (z = 0 and w = 1 where there are fewer) and gives all four.
using PointTransform = Vec4 (*)(const float* in, const Matrix& matrix);

struct alignas(16) Matrix {
  std::array<float, 16> elements;  // Column-major: element 4c + r is row r, column c.
  MatrixType type;
  PointTransform xform2, xform3, xform4;  // Set by the two pickers below and by nothing else.
};

void MatrixCopy(Matrix& dst, const Matrix& src);  // The elements and the type.
void MatrixIdentity(Matrix& m);

// dst = b x a: applying it is applying a, then b. `dst` may be either factor. The type is not touched.
void MatrixMultiply(Matrix& dst, const Matrix& a, const Matrix& b);

// The transposed inverse, which is what normals and planes are multiplied by. For a singular matrix the result is
// false, and `dst` takes the type but keeps its elements.
bool MatrixInvertTranspose(Matrix& dst, const Matrix& src);

// The elements only. `dst` may be `src`.
void MatrixTranspose(Matrix& dst, const Matrix& src);

// m = m x n, m x T(offset) and m x S(factors), each lowering the type as far as it must.
void XformMultiplyTagged(Matrix& m, const Matrix& n);
void XformTranslateMatrix(Matrix& m, const Vec3& offset);
void XformScaleMatrix(Matrix& m, const Vec3& factors);

// Choose the cheapest point transforms that the type allows: of a matrix, and of a transposed inverse.
void XformPickPointProcs(Matrix& m);
void XformPickInverseProcs(Matrix& m);

inline Vec4 XformPoint(const Matrix& m, const Vec4& point) {
  const float in[] = {point.x, point.y, point.z, point.w};
  return m.xform4(in, m);
}

// The index of the highest set bit; 0 for 0.
constexpr uint32_t Log2Floor(uint32_t value) { return 31 - static_cast<uint32_t>(__builtin_clz(value | 1)); }

}  // namespace qm
