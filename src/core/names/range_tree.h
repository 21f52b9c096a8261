// The skeleton of a name tree: disjoint ranges of names as the leaves of a 2-3 tree. It knows nothing of what the names
// mean. New nodes and leaves come out of a reserve, so that a change, once begun, cannot fail half way.
#pragma once

#include "api/gl_types.h"
#include "base/owned.h"

namespace qm {

struct NamedObject;
struct NameTreeNode;

struct NameSubtree {
  NameTreeNode* parent = nullptr;
  GLuint last = 0;  // the highest name in it
};

struct NameTreeLeaf : NameSubtree {
  GLuint first = 0;
  NameTreeLeaf* previous = nullptr;  // the neighbours in name order
  NameTreeLeaf* next = nullptr;

  // One slot for each name from recordsBase on, which covers the range. Empty while the range is only reserved.
  OwnedArray<NamedObject*> records;
  GLuint recordsBase = 0;

  NamedObject*& RecordOf(GLuint name) const { return records[name - recordsBase]; }
};

struct NameTreeNode : NameSubtree {
  static constexpr unsigned kMaxChildren = 3;

  unsigned count = 0;
  GLuint keys[2] = {};                           // the highest names under the first two children
  NameSubtree* children[kMaxChildren + 1] = {};  // a fourth only while the node is being split
};

struct RangeTree {
  Allocator allocator{};
  NameSubtree* root = nullptr;  // a leaf when the depth is 0
  unsigned depth = 0;

  NameTreeNode* spareNodes = nullptr;   // chained by `parent`
  NameTreeLeaf* spareLeaves = nullptr;  // chained by `next`
  unsigned spareNodeCount = 0;
  unsigned spareLeafCount = 0;
};

// Fills the reserve with what two insertions can need.
[[nodiscard]] bool NameTreeRefillPool(RangeTree& tree);

// Adds a range that overlaps no other, out of the reserve.
NameTreeLeaf& NameTreeInsertLeaf(RangeTree& tree, GLuint first, GLuint last);
// Takes a leaf out and frees it. Never allocates.
void NameTreeRemoveLeaf(RangeTree& tree, NameTreeLeaf& leaf);
// Moves the end of a range, which must stay clear of the next one.
void NameLeafSetLast(NameTreeLeaf& leaf, GLuint last);

// Frees every leaf and node, and the reserve.
void NameTreeClear(RangeTree& tree);

// The lowest leaf that ends at or above the name, or null.
inline NameTreeLeaf* NameTreeLeafFrom(const RangeTree& tree, GLuint name) {
  NameSubtree* subtree = tree.root;
  if (!subtree || subtree->last < name) return nullptr;
  for (unsigned level = tree.depth; level > 0; --level) {
    const auto& node = static_cast<const NameTreeNode&>(*subtree);
    subtree = node.children[unsigned{node.keys[0] < name} + unsigned{node.keys[1] < name}];
  }
  return static_cast<NameTreeLeaf*>(subtree);
}

inline NameTreeLeaf* NameTreeLeafOf(const RangeTree& tree, GLuint name) {
  NameTreeLeaf* leaf = NameTreeLeafFrom(tree, name);
  return leaf && leaf->first <= name ? leaf : nullptr;
}

}  // namespace qm
