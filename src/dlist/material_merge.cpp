/*
 * Records glMaterial calls and, when the list is closed, merges each run of neighbouring ones into
 * a single record. While compiling, the entries check the arguments, convert them to floats and
 * append a MaterialCommand. ListMergeMaterials then walks the chain, gathers each run into front
 * and back accumulators, and puts one ListMergedMaterial in its place. Playing that writes both
 * faces and updates the lighting once. A shininess change also holds a counted specular table,
 * found at merge time and released with the list.
 */
#include "dlist/material_merge.h"

#include "core/state/lighting.h"
#include "dlist/compile_entries.h"
#include "dlist/record.h"
#include "geom/light/light.h"
#include "geom/light/material.h"
#include "geom/light/specular_table.h"

namespace qm {
namespace {

// One call of glMaterial, with arguments that are known to be good.
struct MaterialCommand {
  GLenum face;
  GLenum pname;
  // Values beyond the parameter's count are zero.
  GLfloat values[4];

  void operator()(GLContext& ctx) const { ctx.dispatch.live.glMaterialfv(face, pname, values); }
};

// What a run of material commands does to one face.
struct ListMaterialAccum {
  // Tells which fields of params count; the others were never set and must not be applied.
  MaterialChanges changes;
  MaterialParams params;
  SpecTable* specTable = nullptr;  // a counted reference, when the shininess changes

  void Apply(GLContext& ctx, MaterialFace face) const {
    MaterialParams& material = ctx.lighting.materials[face];
    if (changes.Has(MaterialChange::kAmbient)) material.ambient = params.ambient;
    if (changes.Has(MaterialChange::kDiffuse)) material.diffuse = params.diffuse;
    if (changes.Has(MaterialChange::kSpecular)) material.specular = params.specular;
    if (changes.Has(MaterialChange::kEmission)) material.emission = params.emission;
    // Shininess is applied through the table found at merge time, so playback has no table to look
    // up.
    if (changes.Has(MaterialChange::kShininess)) LightMaterialUseTable(ctx, face, *specTable);
    if (changes.Has(MaterialChange::kIndexes)) {
      material.ambientIndex = params.ambientIndex;
      material.diffuseIndex = params.diffuseIndex;
      material.specularIndex = params.specularIndex;
    }
  }
};

struct ListMergedMaterial {
  ListMaterialAccum front, back;

  // A later command overwrites an earlier one, so the last value wins. GL_FRONT diffuse red
  // followed by GL_FRONT_AND_BACK diffuse blue leaves both faces blue.
  void Add(const MaterialCommand& command) {
    if (command.face != GL_BACK) front.changes |= MaterialStore(front.params, command.pname, command.values);
    if (command.face != GL_FRONT) back.changes |= MaterialStore(back.params, command.pname, command.values);
  }

  void operator()(GLContext& ctx) const {
    // Has to come before the materials are written, so that vertices already queued are lit with
    // the old ones.
    LightQueuedVertices(ctx);
    front.Apply(ctx, kFrontMaterial);
    back.Apply(ctx, kBackMaterial);
    LightMaterialUpdate(ctx, front.changes, back.changes);
    ctx.procs.colorChanged(ctx);
  }
};

// Either table may be null, when only one face changes its shininess or when a table could not be
// found.
void ListMergedMaterialRelease(GLContext& ctx, const std::byte* payload) {
  const auto& merged = PayloadAs<ListMergedMaterial>(payload);
  LightSpecTableRelease(ctx, merged.front.specTable);
  LightSpecTableRelease(ctx, merged.back.specTable);
}

bool FindSpecTable(GLContext& ctx, ListMaterialAccum& face) {
  // Without a shininess change no table is needed, and the null pointer is not a failure.
  if (!face.changes.Has(MaterialChange::kShininess)) return true;
  face.specTable = LightSpecTableFind(ctx, face.params.shininess);
  return face.specTable != nullptr;
}

// The playback routine is an instance for one command type, so comparing it identifies the type of
// the payload.
bool IsMaterial(const ListRecord* record) { return record && record->play == ListExec<MaterialCommand>; }

// One record for the run that starts at `run`, leading on to the record after it.
ListRecord* MergeRun(GLContext& ctx, ListRecord* run) {
  ListRecord* record = ListRecordAlloc(ctx, ListExec<ListMergedMaterial>, sizeof(ListMergedMaterial));
  if (!record) return nullptr;
  auto& merged = *new (record->Payload()) ListMergedMaterial;
  // Only reads the old records and leaves their links alone, so the chain still plays as before if
  // the merge fails below.
  for (; IsMaterial(run); run = run->next) merged.Add(PayloadAs<MaterialCommand>(run->Payload()));
  record->next = run;

  if (!FindSpecTable(ctx, merged.front) || !FindSpecTable(ctx, merged.back)) {
    ListMergedMaterialRelease(ctx, record->Payload());
    return nullptr;
  }
  // Without a table there is nothing to let go of, and the finished list needs no release pair for
  // this record.
  if (merged.front.specTable || merged.back.specTable) record->release = ListMergedMaterialRelease;
  return record;
}

template <class T>
void CompileMaterial(GLenum face, GLenum pname, const T* params) {
  const int count = ParamCountMaterial(pname);
  if (count < 0) return ListRecordError(GL_INVALID_ENUM);
  // Reads the first value only now that the name is known to be good.
  if (const GLenum error = MaterialCheckArgs(face, pname, static_cast<GLfloat>(params[0])))
    return ListRecordError(error);
  MaterialCommand command{face, pname};
  // Integers are converted now, so that all material records have one form and integer and float
  // calls can share a run.
  if constexpr (std::is_same_v<T, GLint>) {
    MaterialIntToFloat(pname, params, command.values);
  } else {
    std::memcpy(command.values, params, count * sizeof(T));
  }
  ListRecordCommand(command);
  // Lets glEndList skip the merge for a list without materials.
  CurrentContext().lists.listBuild.hasMaterial = true;
}

template <class T>
void CompileMaterialScalar(GLenum face, GLenum pname, T param) {
  // Only names with one value may pass, since CompileMaterial reads as many values as the name
  // takes and there is just one behind the pointer.
  if (ParamCountMaterial(pname) != 1) return ListRecordError(GL_INVALID_ENUM);
  CompileMaterial(face, pname, &param);
}

}  // namespace

void ListMergeMaterials(GLContext& ctx, ListBuildState& build) {
  // `link` is the pointer that leads to the current record, so the first record is replaced like
  // any other. build.last is not updated, so nothing may be appended after the merge.
  for (ListRecord** link = &build.first; *link; link = &(*link)->next) {
    if (!IsMaterial(*link)) continue;
    ListRecord* merged = MergeRun(ctx, *link);
    if (!merged) return;
    *link = merged;
  }
}

void GLAPIENTRY ListCompileMaterialf(GLenum face, GLenum pname, GLfloat param) {
  CompileMaterialScalar(face, pname, param);
}
void GLAPIENTRY ListCompileMateriali(GLenum face, GLenum pname, GLint param) {
  CompileMaterialScalar(face, pname, param);
}
void GLAPIENTRY ListCompileMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
  CompileMaterial(face, pname, params);
}
void GLAPIENTRY ListCompileMaterialiv(GLenum face, GLenum pname, const GLint* params) {
  CompileMaterial(face, pname, params);
}

}  // namespace qm
