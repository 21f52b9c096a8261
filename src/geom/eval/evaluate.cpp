// glEvalCoord, glEvalPoint and glEvalMesh: evaluated points become ordinary vertices.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "core/command.h"
#include "geom/eval/bezier.h"
#include "geom/unit_vector.h"
#include "geom/vertex/color.h"

namespace qm {
namespace {

// The maps that one command evaluates: of several that are enabled for an attribute, the widest.
struct ActiveMaps {
  // Null where no map of the kind is enabled. The others point into the context's maps and are not
  // copies.
  const EvalMap *color, *normal, *texCoord, *vertex;
  bool autoNormal = false;  // The normal comes from the vertex map.

  ActiveMaps(const std::array<EvalMap, kEvalMapCount>& maps, uint32_t enabled) {
    const auto firstOf = [&](std::initializer_list<EvalMapIndex> indices) -> const EvalMap* {
      for (EvalMapIndex index : indices)
        if (enabled >> index & 1) return &maps[index];
      return nullptr;
    };
    color = firstOf({kMapColor4});
    normal = firstOf({kMapNormal});
    texCoord = firstOf({kMapTexCoord4, kMapTexCoord3, kMapTexCoord2, kMapTexCoord1});
    vertex = firstOf({kMapVertex4, kMapVertex3});
  }
};

ActiveMaps CurveMaps(const GLContext& ctx) { return {ctx.eval.maps1, ctx.enables.map1}; }

ActiveMaps SurfaceMaps(const GLContext& ctx) {
  ActiveMaps maps{ctx.eval.maps2, ctx.enables.map2};
  // Only surfaces set this, for a normal needs partials in two directions.
  maps.autoNormal = ctx.enables.Has(Enable::kAutoNormal);
  return maps;
}

// One evaluated point. Only the parts that have an active map are set.
struct EvalResult {
  Vec4 color, texCoord, vertex;
  Vec3 normal;
};

// The direction of a partial derivative once the point is divided by w.
Vec3 EvalHomogeneousPartial(const Vec4& partial, const Vec4& point) {
  // The quotient rule gives (P'w - Pw') / w². The divisor is left out because it changes the
  // length alone, and SurfaceNormal normalizes.
  return partial.xyz() * point.w - point.xyz() * partial.w;
}

Vec3 SurfaceNormal(const MapSampler::Partials& at, bool rational) {
  // The homogeneous formula must not be used here. WeightedSum fills a missing w with 1 even in a
  // partial, where 0 would be right, so the formula would subtract the point itself from the
  // tangent.
  if (!rational) return VecNormalize3(Cross(at.alongU.xyz(), at.alongV.xyz()));
  return VecNormalize3(Cross(EvalHomogeneousPartial(at.alongU, at.point), EvalHomogeneousPartial(at.alongV, at.point)));
}

EvalResult Evaluate(const ActiveMaps& maps, float u, float v) {
  // One sampler serves all the maps of the point, so those of equal order and domain share their
  // weights. A curve also passes through here: its v axis has order 1, whose single weight is 1
  // for whatever v is given.
  MapSampler sampler(u, v);
  EvalResult result{};
  if (!maps.vertex) return result;
  // Automatic normals take precedence, and an enabled normal map is then not evaluated.
  if (maps.autoNormal) {
    const MapSampler::Partials partials = sampler.EvalMap2AtDeriv(*maps.vertex);
    result.vertex = partials.point;
    result.normal = SurfaceNormal(partials, maps.vertex->components == 4);
  } else {
    result.vertex = sampler.EvalMap2At(*maps.vertex);
    if (maps.normal) result.normal = sampler.EvalMap2At(*maps.normal).xyz();
  }
  if (maps.color) result.color = sampler.EvalMap2At(*maps.color);
  if (maps.texCoord) result.texCoord = sampler.EvalMap2At(*maps.texCoord);
  return result;
}

// Issues the vertex. The evaluated attributes are current only while it is given.
void EvalApplyResults(GLContext& ctx, const ActiveMaps& maps, const EvalResult& result) {
  // Without a vertex map the command has no effect, not even on the current attributes.
  if (!maps.vertex) return;
  CurrentAttribs& current = ctx.current;
  // Taken before anything is overwritten, since it is what the application must find in place
  // afterwards.
  CurrentAttribs kept = current;

  if (maps.color) {
    SetCurrentColor(current, {result.color.x, result.color.y, result.color.z, result.color.w});
    ctx.procs.colorChanged(ctx);
  }
  if (maps.normal || maps.autoNormal) current.normal = result.normal;
  if (maps.texCoord) {
    const uint32_t unit = ctx.texture.activeUnit;
    current.texCoord[unit] = result.texCoord;
    // The coordinate is written straight into the current state instead of going through a
    // glTexCoord call, so the batch has to be told here, before the vertex is given, that this
    // unit has four components.
    if (maps.texCoord->components == 4 && !ctx.hw.softwareFallback)
      ctx.batch.positionSizeBits.Set(NthFlag(SizeBit::kTexCoord4Unit0, unit));
  }

  const GLfloat position[] = {result.vertex.x, result.vertex.y, result.vertex.z, result.vertex.w};
  const DispatchTable& immediate = *ctx.dispatch.immediate;
  (maps.vertex->components == 4 ? immediate.glVertex4fv : immediate.glVertex3fv)(position);

  // The dirty flags are the exception to the restore. Putting the old ones back would undo
  // whatever changes were made to them while the vertex was issued.
  kept.currentAttribDirty = current.currentAttribDirty;
  current = kept;
  // The hook ran for the evaluated colour, so it must run again now that the earlier colour is
  // back.
  if (maps.color) ctx.procs.colorChanged(ctx);
}

void EvalCoordCore(GLContext& ctx, const ActiveMaps& maps, float u, float v) {
  EvalApplyResults(ctx, maps, Evaluate(maps, u, v));
}

// The last grid point is the end of the domain exactly. The axis must have segments.
float GridParameter(const EvalGridAxis& axis, int64_t index) {
  // Multiplying the step could miss the end by a rounding error and leave a gap between adjoining
  // patches. With 4 segments from 0 to 1, index 3 gives 0.75 and index 4 takes `to` itself; index
  // 5 is not refused and gives 1.25.
  if (index == axis.segments) return axis.to;
  const float step = ToSingle((axis.to - axis.from) / static_cast<float>(axis.segments));
  return static_cast<float>(index) * step + axis.from;
}

// Pairs glBegin with glEnd by lifetime. Scopes must not overlap, and a copy would send a second
// glEnd.
class PrimitiveScope {
 public:
  PrimitiveScope(GLContext& ctx, GLenum mode) : ctx_(ctx) { ctx.dispatch.immediate->glBegin(mode); }
  PrimitiveScope(const PrimitiveScope&) = delete;
  ~PrimitiveScope() { ctx_.dispatch.immediate->glEnd(); }

 private:
  GLContext& ctx_;
};

// Walks a two-dimensional grid row by row. It keeps the points of the row that the next strip starts from, so that each
// is evaluated once. Indices are wide, because the application's may be the largest integer.
class MeshWalker {
 public:
  // `i_` is both the first row and the walking position, so a walker is good for one pass.
  MeshWalker(GLContext& ctx, GLint i1, GLint i2, GLint j1, GLint j2)
      : ctx_(ctx), maps_(SurfaceMaps(ctx)), i_(i1), i2_(i2), j1_(j1), j2_(j2) {}

  void EvalMesh2Point() {
    PrimitiveScope points(ctx_, GL_POINTS);
    // Each point is issued once, so the kept row is not needed.
    for (; i_ <= i2_; ++i_)
      for (int64_t j = j1_; j <= j2_; ++j) Issue(PointAt(i_, j));
  }

  void EvalMesh2Line() {
    // Each strip is a corner: (i, j + 1), (i, j), (i + 1, j). The order matters, because
    // IssueNextRow replaces column j, while column j + 1 must still hold this row. For the last
    // column the strip is just the edge to the next row.
    for (KeepFirstRow(); i_ < i2_; ++i_) {
      for (int64_t j = j1_; j <= j2_; ++j) {
        PrimitiveScope corner(ctx_, GL_LINE_STRIP);
        if (j < j2_) IssueThisRow(j + 1);
        IssueThisRow(j);
        IssueNextRow(j);
      }
    }
    // The corners never draw along the final row. After the loop `i_` has reached `i2_` and the
    // kept points are that row's; if i1 equals i2, this is all that is drawn.
    PrimitiveScope lastRow(ctx_, GL_LINE_STRIP);
    for (int64_t j = j2_; j >= j1_; --j) IssueThisRow(j);
  }

  void EvalMesh2Fill() {
    for (KeepFirstRow(); i_ < i2_; ++i_) {
      PrimitiveScope strip(ctx_, GL_QUAD_STRIP);
      for (int64_t j = j2_; j >= j1_; --j) {
        // This row's point has to go first, since the next call overwrites it.
        IssueThisRow(j);
        IssueNextRow(j);
      }
    }
  }

 private:
  // Columns past this limit still draw correctly but are evaluated anew for each use. The walker
  // is a local variable of glEvalMesh2, so a larger limit costs stack.
  static constexpr int64_t kKeptPoints = 1024;

  EvalResult PointAt(int64_t i, int64_t j) const {
    return Evaluate(maps_, GridParameter(ctx_.eval.grids.u2, i), GridParameter(ctx_.eval.grids.v2, j));
  }

  // The difference is taken in 64 bits and cannot overflow, whatever integers the application
  // passed.
  bool IsKept(int64_t j) const { return j - j1_ < kKeptPoints; }
  EvalResult& Kept(int64_t j) { return row_[static_cast<size_t>(j - j1_)]; }
  void Issue(const EvalResult& point) { EvalApplyResults(ctx_, maps_, point); }

  void KeepFirstRow() {
    for (int64_t j = j1_; j <= j2_ && IsKept(j); ++j) Kept(j) = PointAt(i_, j);
  }

  void IssueThisRow(int64_t j) { Issue(IsKept(j) ? Kept(j) : PointAt(i_, j)); }

  // The point takes the place of this row's.
  void IssueNextRow(int64_t j) {
    const EvalResult point = PointAt(i_ + 1, j);
    if (IsKept(j)) Kept(j) = point;
    Issue(point);
  }

  GLContext& ctx_;
  const ActiveMaps maps_;
  int64_t i_;
  const int64_t i2_, j1_, j2_;
  // At the start of each pass of the row loops this holds row `i_`, indexed from `j1_`.
  std::array<EvalResult, kKeptPoints> row_;
};

// GridParameter divides by the segments, so callers draw nothing when either count is zero.
bool HasSurfaceGrid(const GLContext& ctx) { return ctx.eval.grids.u2.segments != 0 && ctx.eval.grids.v2.segments != 0; }

template <class T>
void EvalCoord1Proc(T u) {
  GLContext& ctx = CurrentContext();
  EvalCoordCore(ctx, CurveMaps(ctx), static_cast<float>(u), 0);
}

template <class T>
void EvalCoord2Proc(T u, T v) {
  GLContext& ctx = CurrentContext();
  EvalCoordCore(ctx, SurfaceMaps(ctx), static_cast<float>(u), static_cast<float>(v));
}

}  // namespace

void GLAPIENTRY glEvalCoord1d(GLdouble u) { EvalCoord1Proc(u); }
void GLAPIENTRY glEvalCoord1dv(const GLdouble* u) { EvalCoord1Proc(u[0]); }
void GLAPIENTRY glEvalCoord1f(GLfloat u) { EvalCoord1Proc(u); }
void GLAPIENTRY glEvalCoord1fv(const GLfloat* u) { EvalCoord1Proc(u[0]); }
void GLAPIENTRY glEvalCoord2d(GLdouble u, GLdouble v) { EvalCoord2Proc(u, v); }
void GLAPIENTRY glEvalCoord2dv(const GLdouble* uv) { EvalCoord2Proc(uv[0], uv[1]); }
void GLAPIENTRY glEvalCoord2f(GLfloat u, GLfloat v) { EvalCoord2Proc(u, v); }
void GLAPIENTRY glEvalCoord2fv(const GLfloat* uv) { EvalCoord2Proc(uv[0], uv[1]); }

void GLAPIENTRY glEvalPoint1(GLint i) {
  const EvalGridAxis& grid = CurrentContext().eval.grids.u1;
  if (grid.segments != 0) EvalCoord1Proc(GridParameter(grid, i));
}

void GLAPIENTRY glEvalPoint2(GLint i, GLint j) {
  const GLContext& ctx = CurrentContext();
  if (HasSurfaceGrid(ctx)) EvalCoord2Proc(GridParameter(ctx.eval.grids.u2, i), GridParameter(ctx.eval.grids.v2, j));
}

void GLAPIENTRY glEvalMesh1(GLenum mode, GLint i1, GLint i2) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  if (mode != GL_POINT && mode != GL_LINE) return StateSetError(GL_INVALID_ENUM);
  const EvalGridAxis& grid = ctx.eval.grids.u1;
  if (grid.segments == 0) return;
  const ActiveMaps maps = CurveMaps(ctx);
  // The glBegin comes after every early return, so a refused call leaves no primitive open.
  PrimitiveScope curve(ctx, mode == GL_POINT ? GL_POINTS : GL_LINE_STRIP);
  // The wide counter lets the loop end even when i2 is the largest GLint.
  for (int64_t i = i1; i <= i2; ++i) EvalCoordCore(ctx, maps, GridParameter(grid, i), 0);
}

void GLAPIENTRY glEvalMesh2(GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2) {
  GLContext& ctx = CurrentContext();
  if (InsideBeginEnd(ctx)) return StateSetError(GL_INVALID_OPERATION);
  // GL_POINT, GL_LINE and GL_FILL are consecutive values, so the default case below can only be
  // GL_FILL.
  if (!IsInRange(mode, GL_POINT, GL_FILL)) return StateSetError(GL_INVALID_ENUM);
  if (!HasSurfaceGrid(ctx)) return;
  MeshWalker mesh(ctx, i1, i2, j1, j2);
  switch (mode) {
    case GL_POINT: return mesh.EvalMesh2Point();
    case GL_LINE: return mesh.EvalMesh2Line();
    default: return mesh.EvalMesh2Fill();
  }
}

}  // namespace qm
