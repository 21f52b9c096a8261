// The names of one kind of object, display lists or textures, and the object stored under each. Names are held as
// ranges, so reserving a billion costs no more than reserving one. Contexts that share lists share their trees; like
// the objects, a tree has no lock of its own.
#pragma once

#include <cstdint>

#include "api/gl_types.h"

namespace qm {

struct GLContext;
struct NameTree;

// The base of every object in a tree.
struct NamedObject {
  uint32_t refCount = 1;
  // Frees the object. The context is the one that let go of it last, which need not be the one that made it.
  void (*destroy)(GLContext& ctx, NamedObject& object) = nullptr;
};

inline void NameRetain(NamedObject& object) { __atomic_add_fetch(&object.refCount, 1, __ATOMIC_RELAXED); }

// Drops one reference, and destroys the object with the last.
inline void NameRelease(GLContext& ctx, NamedObject& object) {
  if (__atomic_sub_fetch(&object.refCount, 1, __ATOMIC_ACQ_REL) == 0) object.destroy(ctx, object);
}

// An empty tree with one user, or null.
[[nodiscard]] NameTree* NameTreeCreate(GLContext& ctx);
// Drops the context's use of a tree, which may be null, and clears the pointer. The last user releases every object.
void NameTreeRelease(GLContext& ctx, NameTree*& tree);
// Makes `tree` another user of `source`, which may be the same tree, and drops the one it had.
void NameTreeShare(GLContext& ctx, NameTree*& tree, NameTree& source);

// Stores an object under a name other than 0 and releases the one that was there. The tree takes over the caller's
// reference. With a null object the name is only reserved. On failure it records GL_OUT_OF_MEMORY and the caller keeps
// its reference.
[[nodiscard]] bool NameInsert(GLContext& ctx, NameTree& tree, GLuint name, NamedObject* object);

// The object stored under a name, or null. NameLookup adds a reference for the caller; NameFind does not.
[[nodiscard]] NamedObject* NameLookup(const NameTree& tree, GLuint name);
NamedObject* NameFind(const NameTree& tree, GLuint name);

// NameLookup for many names at once.
void NameLookupArray(const NameTree& tree, const GLuint* names, unsigned count, NamedObject** objects);

// Whether the name is reserved, with or without an object.
bool NameIsUsed(const NameTree& tree, GLuint name);

// Reserves `count` consecutive names, at least one, and gives the first. 0 when they run out, or with GL_OUT_OF_MEMORY.
GLuint NameGenRange(GLContext& ctx, NameTree& tree, GLuint count);
// The same into an array. On failure it writes nothing and records GL_OUT_OF_MEMORY.
void NameGenArray(GLContext& ctx, NameTree& tree, GLuint count, GLuint* names);

// Frees the names from `first` on and releases their objects.
void NameDeleteRange(GLContext& ctx, NameTree& tree, GLuint first, GLuint count);

}  // namespace qm
