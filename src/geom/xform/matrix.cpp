#include "geom/xform/matrix.h"

#include "base/make_table.h"

namespace qm {
namespace {

using Elements = std::array<float, 16>;

constexpr unsigned kMatrixTypeCount = static_cast<unsigned>(MatrixType::kIdentity) + 1;

template <MatrixType kType, int kSize>
Vec4 TransformPoint(const float* in, const Matrix& matrix) {
  const Elements& m = matrix.elements;
  const float x = in[0], y = in[1], z = kSize >= 3 ? in[2] : 0.0f, w = kSize == 4 ? in[3] : 1.0f;
  const auto row = [&](int i) { return m[i] * x + m[4 + i] * y + m[8 + i] * z + m[12 + i] * w; };
  switch (kType) {
    case MatrixType::kGeneral: return {row(0), row(1), row(2), row(3)};
    case MatrixType::kAffine: return {row(0), row(1), row(2), w};
    case MatrixType::kPlanar:
      return {m[0] * x + m[4] * y + m[12] * w, m[1] * x + m[5] * y + m[13] * w, m[10] * z + m[14] * w, w};
    case MatrixType::kScaleTranslate: return {m[0] * x + m[12] * w, m[5] * y + m[13] * w, m[10] * z + m[14] * w, w};
    case MatrixType::kIdentity: break;
  }
  return {x, y, z, w};
}

template <int kSize>
constexpr auto kPointTransforms = MakeTable<kMatrixTypeCount>([]<unsigned kType> {
  return &TransformPoint<static_cast<MatrixType>(kType), kSize>;
});

template <int kSize>
PointTransform PointTransformFor(MatrixType type) {
  return kPointTransforms<kSize>[static_cast<unsigned>(type)];
}

// The signed 3 x 3 minor that is left without one row and one column.
float Cofactor(const Elements& m, int row, int column) {
  const auto at = [&](int r, int c) { return m[4 * (c + (c >= column)) + r + (r >= row)]; };
  const float minor = at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
                      at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
                      at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
  return (row + column) % 2 ? -minor : minor;
}

// The transposed inverse is the matrix of cofactors over the determinant.
bool InvertTransposeGeneral(Elements& out, const Elements& m) {
  Elements cofactors;
  for (int i = 0; i < 16; ++i) cofactors[i] = Cofactor(m, i % 4, i / 4);
  const float determinant = m[0] * cofactors[0] + m[1] * cofactors[1] + m[2] * cofactors[2] + m[3] * cofactors[3];
  if (determinant == 0) return false;
  const float reciprocal = 1 / determinant;
  for (int i = 0; i < 16; ++i) out[i] = cofactors[i] * reciprocal;
  return true;
}

bool InvertTransposeAffine(Elements& out, const Elements& m) {
  const Vec3 x{m[0], m[1], m[2]}, y{m[4], m[5], m[6]}, z{m[8], m[9], m[10]}, translation{m[12], m[13], m[14]};
  const Vec3 cofactors[] = {Cross(y, z), Cross(z, x), Cross(x, y)};
  const float determinant = Dot(x, cofactors[0]);
  if (determinant == 0) return false;
  const float reciprocal = 1 / determinant;
  for (int c = 0; c < 3; ++c) {
    const Vec3 column = cofactors[c] * reciprocal;
    out[4 * c] = column.x;
    out[4 * c + 1] = column.y;
    out[4 * c + 2] = column.z;
    out[4 * c + 3] = -Dot(column, translation);
    out[12 + c] = 0;
  }
  out[15] = 1;
  return true;
}

}  // namespace

void MatrixCopy(Matrix& dst, const Matrix& src) {
  dst.elements = src.elements;
  dst.type = src.type;
}

void MatrixIdentity(Matrix& m) {
  m.elements = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  m.type = MatrixType::kIdentity;
}

void MatrixMultiply(Matrix& dst, const Matrix& a, const Matrix& b) {
  const Elements &x = a.elements, &y = b.elements;
  Elements product;
  for (int i = 0; i < 16; i += 4)
    for (int j = 0; j < 4; ++j)
      product[i + j] = x[i] * y[j] + x[i + 1] * y[4 + j] + x[i + 2] * y[8 + j] + x[i + 3] * y[12 + j];
  dst.elements = product;
}

bool MatrixInvertTranspose(Matrix& dst, const Matrix& src) {
  dst.type = src.type;
  return src.type == MatrixType::kGeneral ? InvertTransposeGeneral(dst.elements, src.elements)
                                          : InvertTransposeAffine(dst.elements, src.elements);
}

void MatrixTranspose(Matrix& dst, const Matrix& src) {
  const Elements m = src.elements;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) dst.elements[4 * i + j] = m[4 * j + i];
}

void XformMultiplyTagged(Matrix& m, const Matrix& n) {
  MatrixMultiply(m, n, m);
  m.type = XformProductType(m.type, n.type);
}

void XformTranslateMatrix(Matrix& m, const Vec3& offset) {
  Elements& e = m.elements;
  for (int i = 0; i < 4; ++i) e[12 + i] += offset.x * e[i] + offset.y * e[4 + i] + offset.z * e[8 + i];
  m.type = XformProductType(m.type, MatrixType::kScaleTranslate);
}

void XformScaleMatrix(Matrix& m, const Vec3& factors) {
  for (int i = 0; i < 4; ++i) {
    m.elements[i] *= factors.x;
    m.elements[4 + i] *= factors.y;
    m.elements[8 + i] *= factors.z;
  }
  m.type = XformProductType(m.type, MatrixType::kScaleTranslate);
}

void XformPickPointProcs(Matrix& m) {
  m.xform2 = PointTransformFor<2>(m.type);
  m.xform3 = PointTransformFor<3>(m.type);
  m.xform4 = PointTransformFor<4>(m.type);
}

void XformPickInverseProcs(Matrix& m) {
  XformPickPointProcs(m);
  // Transposing has moved the translation into the bottom row, where only the general routine finds it.
  m.xform4 = PointTransformFor<4>(MatrixType::kGeneral);
}

}  // namespace qm
