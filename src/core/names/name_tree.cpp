// What the ranges of a name tree mean: reserving, defining and deleting names, and merging ranges that touch.
#include "core/names/name_tree.h"

#include <algorithm>

#include "core/command.h"
#include "core/memory.h"
#include "core/names/range_tree.h"
#include "os/spin_lock.h"

namespace qm {

struct NameTree {
  RangeTree ranges;
  uint32_t users = 1;
  mutable SpinLock lock;
  Owned<NameTree> storage;
};

namespace {

// A large reservation gets slots only for the names around one that is defined, and such pieces merge up to a limit.
constexpr GLuint kCarvedNames = 16;
// Bounds the copying that a merge does: leaves 1..1000 and 1001..1024 still merge, while
// 1001..1025 would make 1025 slots and stays separate.
constexpr GLuint kMaxRecordsPerLeaf = 1024;

OwnedArray<NamedObject*> NewRecords(const RangeTree& tree, GLuint first, GLuint last) {
  return {tree.allocator, size_t{last - first} + 1};
}

void CopyRecords(const NameTreeLeaf& leaf, GLuint first, NamedObject** out) {
  std::copy_n(&leaf.RecordOf(first), size_t{leaf.last - first} + 1, out);
}

void SetRecords(NameTreeLeaf& leaf, OwnedArray<NamedObject*> records) {
  leaf.records = std::move(records);
  leaf.recordsBase = leaf.first;
}

NamedObject* RecordIn(const NameTreeLeaf* leaf, GLuint name) {
  return leaf && leaf->records ? leaf->RecordOf(name) : nullptr;
}

void ReleaseRecords(GLContext& ctx, const NameTreeLeaf& leaf, GLuint first, GLuint last) {
  if (!leaf.records) return;
  // The counter is 64 bits wide because last can be UINT32_MAX, where a 32-bit one would wrap to 0
  // and never end the loop.
  for (uint64_t name = first; name <= last; ++name) {
    if (NamedObject* object = std::exchange(leaf.RecordOf(name), nullptr)) NameRelease(ctx, *object);
  }
}

// Lets a leaf take in the next one, if they touch and are alike. Nothing is lost when there is no memory for it.
void NameLeafMerge(RangeTree& tree, NameTreeLeaf& lower) {
  NameTreeLeaf* upper = lower.next;
  if (!upper || upper->first != lower.last + 1 || bool{lower.records} != bool{upper->records}) return;
  const GLuint last = upper->last;
  if (lower.records) {
    if (last - lower.first >= kMaxRecordsPerLeaf) return;
    OwnedArray<NamedObject*> records = NewRecords(tree, lower.first, last);
    if (!records) return;
    CopyRecords(lower, lower.first, records.data());
    CopyRecords(*upper, upper->first, &records[upper->first - lower.first]);
    SetRecords(lower, std::move(records));
  }
  // The upper leaf goes before the lower one grows, so that no two leaves share a last name, by
  // which the tree orders them. Its objects keep their references, as the pointers were copied.
  NameTreeRemoveLeaf(tree, *upper);
  NameLeafSetLast(lower, last);
}

// The leaf may be gone afterwards.
void NameTreeCoalesce(RangeTree& tree, NameTreeLeaf& leaf) {
  // The leaf takes in its successor first, because the second merge may delete the leaf itself.
  NameLeafMerge(tree, leaf);
  if (leaf.previous) NameLeafMerge(tree, *leaf.previous);
}

// Moves the names from `first` on into a new leaf, without their records.
NameTreeLeaf& SplitOff(RangeTree& tree, NameTreeLeaf& leaf, GLuint first) {
  const GLuint last = leaf.last;
  // Shrinking comes first: the insertion looks up its successor by name and would otherwise take
  // this leaf for it.
  NameLeafSetLast(leaf, first - 1);
  return NameTreeInsertLeaf(tree, first, last);
}

// Gives a name of a range that is only reserved its first object.
bool Carve(RangeTree& tree, NameTreeLeaf& reserved, GLuint name, NamedObject& object) {
  // For name 500 in a reservation 1..1000 the slots cover 492..507, and 1..491 and 508..1000 stay
  // reserved. A remainder of fewer than 16 names gets no leaf of its own but joins the piece: name
  // 20 gives 12..27 at first, then 1..27.
  GLuint first = name - Min(name - reserved.first, kCarvedNames / 2);
  GLuint last = first + Min(reserved.last - first, kCarvedNames - 1);
  if (first - reserved.first < kCarvedNames) first = reserved.first;
  if (reserved.last - last < kCarvedNames) last = reserved.last;

  // Allocated before the tree changes, so a failure leaves the reservation whole.
  OwnedArray<NamedObject*> records = NewRecords(tree, first, last);
  if (!records) return false;
  // The upper remainder is split off first, because the next split takes everything up to the
  // leaf's end.
  if (last < reserved.last) SplitOff(tree, reserved, last + 1);
  NameTreeLeaf& leaf = first > reserved.first ? SplitOff(tree, reserved, first) : reserved;
  SetRecords(leaf, std::move(records));
  leaf.RecordOf(name) = &object;
  NameTreeCoalesce(tree, leaf);
  return true;
}

// For a name outside every range. Defining 1, 2 and 3 in turn ends with one leaf 1..3, because
// each new leaf is coalesced with its neighbours.
bool AddName(RangeTree& tree, GLuint name, NamedObject* object) {
  OwnedArray<NamedObject*> records;
  if (object) {
    records = NewRecords(tree, name, name);
    if (!records) return false;
    records[0] = object;
  }
  NameTreeLeaf& leaf = NameTreeInsertLeaf(tree, name, name);
  SetRecords(leaf, std::move(records));
  NameTreeCoalesce(tree, leaf);
  return true;
}

// New names grow a neighbouring reservation where there is one, so they are not always the lowest free ones.
GLuint Reserve(RangeTree& tree, GLuint count) {
  const auto growDownward = [count](NameTreeLeaf& leaf) { return leaf.first -= count; };
  const auto addLeaf = [&](GLuint first) { return NameTreeInsertLeaf(tree, first, first + count - 1).first; };

  NameTreeLeaf* lower = NameTreeLeafFrom(tree, 0);
  if (!lower) return addLeaf(1);
  // Name 0 is never given out, so the count must be less than the first name in use. With a
  // reservation 10..12 and a count of 4, the leaf becomes 6..12 and 6 is returned. Moving a lower
  // end needs no key update, since the nodes hold only last names.
  if (count < lower->first) return lower->records ? addLeaf(1) : growDownward(*lower);

  while (lower->next && lower->next->first - lower->last - 1 < count) lower = lower->next;
  if (count > UINT32_MAX - lower->last) return 0;
  const GLuint first = lower->last + 1;
  // A leaf with records cannot simply grow, since its array has no slots for new names. If a
  // reservation follows, the names come from the top of the gap instead: between 20 and 31, a
  // count of 4 gives 27..30.
  if (lower->records) return lower->next && !lower->next->records ? growDownward(*lower->next) : addLeaf(first);
  NameLeafSetLast(*lower, lower->last + count);
  NameLeafMerge(tree, *lower);
  return first;
}

// Takes names out of the middle of a leaf.
bool CutOut(RangeTree& tree, NameTreeLeaf& leaf, GLuint first, GLuint last) {
  if (!NameTreeRefillPool(tree)) return false;
  OwnedArray<NamedObject*> upperRecords;
  if (leaf.records) {
    upperRecords = NewRecords(tree, last + 1, leaf.last);
    if (!upperRecords) return false;
    CopyRecords(leaf, last + 1, upperRecords.data());
  }
  SetRecords(SplitOff(tree, leaf, last + 1), std::move(upperRecords));
  NameLeafSetLast(leaf, first - 1);
  return true;
}

void NameTreeFree(GLContext& ctx, NameTree& tree) {
  for (const NameTreeLeaf* leaf = NameTreeLeafFrom(tree.ranges, 0); leaf; leaf = leaf->next) {
    ReleaseRecords(ctx, *leaf, leaf->first, leaf->last);
  }
  NameTreeClear(tree.ranges);
  // The tree owns its own memory. Moving the storage out frees the tree when this function
  // returns, so nothing may use it after that.
  const Owned<NameTree> storage = std::move(tree.storage);
}

}  // namespace

NameTree* NameTreeCreate(GLContext& ctx) {
  Owned<NameTree> storage = Allocate<NameTree>(ctx);
  NameTree* tree = storage.get();
  if (!tree) return nullptr;
  tree->ranges.allocator = AllocatorOf(ctx);
  tree->storage = std::move(storage);
  return tree;
}

// The count of users changes only under the mutex that creation, deletion and sharing of contexts hold.
void NameTreeRelease(GLContext& ctx, NameTree*& tree) {
  NameTree* released = std::exchange(tree, nullptr);
  if (released && --released->users == 0) NameTreeFree(ctx, *released);
}

void NameTreeShare(GLContext& ctx, NameTree*& tree, NameTree& source) {
  // Counted before the old tree is dropped, so that sharing a tree with itself cannot bring its
  // count to 0.
  ++source.users;
  NameTreeRelease(ctx, tree);
  tree = &source;
}

bool NameInsert(GLContext& ctx, NameTree& tree, GLuint name, NamedObject* object) {
  const SpinGuard guard(tree.lock);
  NameTreeLeaf* leaf = NameTreeLeafOf(tree.ranges, name);
  if (leaf && leaf->records) {
    // No allocation is needed here, so replacing cannot fail. A null object empties the slot but
    // keeps the name reserved.
    if (NamedObject* replaced = std::exchange(leaf->RecordOf(name), object)) NameRelease(ctx, *replaced);
    return true;
  }
  if (leaf && !object) return true;
  // The pool is filled before the tree is touched, since the insertions in Carve and AddName take
  // their leaves from it unchecked.
  const bool stored = NameTreeRefillPool(tree.ranges) &&
                      (leaf ? Carve(tree.ranges, *leaf, name, *object) : AddName(tree.ranges, name, object));
  return stored || Refuse(GL_OUT_OF_MEMORY, false);
}

void NameLookupArray(const NameTree& tree, const GLuint* names, unsigned count, NamedObject** objects) {
  const SpinGuard guard(tree.lock);
  const NameTreeLeaf* leaf = nullptr;
  for (unsigned i = 0; i < count; ++i) {
    const GLuint name = names[i];
    // The leaf of the previous name is tried first, so a run of names from one range needs one
    // search. It stays valid because the lock is held throughout.
    if (!leaf || name < leaf->first || name > leaf->last) leaf = NameTreeLeafOf(tree.ranges, name);
    objects[i] = RecordIn(leaf, name);
    // Retained under the lock, so that a deletion in another context cannot destroy the object
    // before the caller has its reference.
    if (objects[i]) NameRetain(*objects[i]);
  }
}

NamedObject* NameLookup(const NameTree& tree, GLuint name) {
  NamedObject* object;
  NameLookupArray(tree, &name, 1, &object);
  return object;
}

NamedObject* NameFind(const NameTree& tree, GLuint name) {
  const SpinGuard guard(tree.lock);
  return RecordIn(NameTreeLeafOf(tree.ranges, name), name);
}

bool NameIsUsed(const NameTree& tree, GLuint name) {
  const SpinGuard guard(tree.lock);
  return NameTreeLeafOf(tree.ranges, name) != nullptr;
}

GLuint NameGenRange(GLContext&, NameTree& tree, GLuint count) {
  const SpinGuard guard(tree.lock);
  return NameTreeRefillPool(tree.ranges) ? Reserve(tree.ranges, count) : Refuse(GL_OUT_OF_MEMORY, 0u);
}

void NameGenArray(GLContext& ctx, NameTree& tree, GLuint count, GLuint* names) {
  if (!names) return;
  const GLuint first = NameGenRange(ctx, tree, count);
  if (first == 0) return StateSetError(GL_OUT_OF_MEMORY);
  for (GLuint i = 0; i < count; ++i) names[i] = first + i;
}

void NameDeleteRange(GLContext& ctx, NameTree& tree, GLuint first, GLuint count) {
  if (count == 0) return;
  // Clamped so that the range cannot wrap: from 0xFFFFFFFE with a count of 10, the last name is
  // 0xFFFFFFFF.
  const GLuint last = first + Min(count - 1, UINT32_MAX - first);
  const SpinGuard guard(tree.lock);
  NameTreeLeaf* next = NameTreeLeafFrom(tree.ranges, first);
  while (next && next->first <= last) {
    NameTreeLeaf& leaf = *std::exchange(next, next->next);
    ReleaseRecords(ctx, leaf, Max(first, leaf.first), Min(last, leaf.last));
    const bool keepsLowPart = leaf.first < first;
    const bool keepsHighPart = leaf.last > last;
    if (keepsLowPart && keepsHighPart) {
      if (!CutOut(tree.ranges, leaf, first, last)) StateSetError(GL_OUT_OF_MEMORY);
    } else if (keepsLowPart) {
      NameLeafSetLast(leaf, first - 1);
    } else if (keepsHighPart) {
      leaf.first = last + 1;
    } else {
      NameTreeRemoveLeaf(tree.ranges, leaf);
    }
  }
}

}  // namespace qm
