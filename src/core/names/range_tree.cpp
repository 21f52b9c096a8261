/*
 * Keeps ranges of names as the leaves of a balanced tree, ordered by their last names and also
 * linked in a list. Insertion takes nodes and leaves from a pool that NameTreeRefillPool must have
 * filled beforehand, so it cannot run out of memory halfway. Overfull nodes split towards the root
 * and nodes left with one child borrow or merge, which keeps all leaves at the same depth. At
 * depth 0 the root is itself a leaf, or null.
 */
#include "core/names/range_tree.h"

namespace qm {
namespace {

constexpr unsigned kInsertionsPerChange = 2;

template <class T>
T* New(const RangeTree& tree) {
  void* memory = tree.allocator.allocate(sizeof(T));
  return memory ? new (memory) T() : nullptr;
}

template <class T>
void Delete(const RangeTree& tree, T* object) {
  object->~T();
  tree.allocator.free(object);
}

NameTreeNode& TakeNode(RangeTree& tree) {
  NameTreeNode& node = *tree.spareNodes;
  // Spare nodes are chained through their parent pointers. The link has to be cleared, because
  // InsertBeside takes a node without a parent for the root.
  tree.spareNodes = std::exchange(node.parent, nullptr);
  --tree.spareNodeCount;
  return node;
}

NameTreeLeaf& TakeLeaf(RangeTree& tree) {
  NameTreeLeaf& leaf = *tree.spareLeaves;
  tree.spareLeaves = std::exchange(leaf.next, nullptr);
  --tree.spareLeafCount;
  return leaf;
}

// Brings the keys of a node and of all its ancestors into line with their children.
void NameTreeFixParentKeys(NameTreeNode* node) {
  for (; node; node = node->parent) {
    node->last = node->children[node->count - 1]->last;
    node->keys[0] = node->children[0]->last;
    node->keys[1] = node->count > 1 ? node->children[1]->last : node->last;
  }
}

void NameTreeInsertChild(NameTreeNode& node, NameSubtree& child) {
  unsigned place = node.count++;
  for (; place > 0 && node.children[place - 1]->last > child.last; --place) {
    node.children[place] = node.children[place - 1];
  }
  node.children[place] = &child;
  child.parent = &node;
  NameTreeFixParentKeys(&node);
}

unsigned PlaceOf(const NameSubtree& child) {
  unsigned place = 0;
  while (child.parent->children[place] != &child) ++place;
  return place;
}

// The child's parent pointer stays as it was, so the caller has to attach the child elsewhere,
// reset the pointer or delete the child. The node must keep at least one child, because the key
// update reads its last one.
NameSubtree& NameTreeRemoveChild(NameSubtree& child) {
  NameTreeNode& node = *child.parent;
  for (unsigned place = PlaceOf(child) + 1; place < node.count; ++place)
    node.children[place - 1] = node.children[place];
  --node.count;
  NameTreeFixParentKeys(&node);
  return child;
}

// Makes `added` a sibling of `neighbour`, next to it in name order, and splits whatever overflows on the way up.
void InsertBeside(RangeTree& tree, NameSubtree& neighbour, NameSubtree& added) {
  if (!neighbour.parent) {
    NameTreeNode& root = TakeNode(tree);
    NameTreeInsertChild(root, neighbour);
    tree.root = &root;
    ++tree.depth;
  }
  NameTreeNode& node = *neighbour.parent;
  NameTreeInsertChild(node, added);
  if (node.count <= NameTreeNode::kMaxChildren) return;

  // The highest children move over until the halves are even: 4 and 0 become 3 and 1, then 2 and
  // 2.
  NameTreeNode& upperHalf = TakeNode(tree);
  while (node.count > upperHalf.count)
    NameTreeInsertChild(upperHalf, NameTreeRemoveChild(*node.children[node.count - 1]));
  InsertBeside(tree, node, upperHalf);
}

// Takes a subtree from its parent. A parent left with one child borrows from a sibling, or gives the child to it and
// goes.
void Detach(RangeTree& tree, NameSubtree& subtree) {
  NameTreeNode& node = *subtree.parent;
  NameTreeRemoveChild(subtree);
  if (node.count > 1) return;

  NameSubtree& only = *node.children[0];
  if (!node.parent) {
    only.parent = nullptr;
    tree.root = &only;
    --tree.depth;
    return Delete(tree, &node);
  }
  const unsigned place = PlaceOf(node);
  auto& sibling = static_cast<NameTreeNode&>(*node.parent->children[place > 0 ? place - 1 : 1]);
  if (sibling.count == NameTreeNode::kMaxChildren) {
    // A full sibling lends its nearest child, the last of a left sibling or the first of a right
    // one.
    return NameTreeInsertChild(node, NameTreeRemoveChild(*sibling.children[place > 0 ? sibling.count - 1 : 0]));
  }
  NameTreeInsertChild(sibling, only);
  // The parent loses a child in turn, so the shrinking can go on up to the root. The node is freed
  // only afterwards, as its parent and place are still read.
  Detach(tree, node);
  Delete(tree, &node);
}

void DeleteSubtree(const RangeTree& tree, NameSubtree& subtree, unsigned depth) {
  // A subtree does not say what it is; the remaining depth tells a leaf from a node.
  if (depth == 0) return Delete(tree, static_cast<NameTreeLeaf*>(&subtree));
  auto& node = static_cast<NameTreeNode&>(subtree);
  for (unsigned i = 0; i < node.count; ++i) DeleteSubtree(tree, *node.children[i], depth - 1);
  Delete(tree, &node);
}

}  // namespace

// At depth 1 the pool holds six nodes, and two insertions use at most five: one split and a new
// root, then two splits and another root. After a failure the pool keeps what it got.
bool NameTreeRefillPool(RangeTree& tree) {
  // An insertion can split a node on every level and add a root, and the second finds the tree one level deeper.
  for (; tree.spareNodeCount < kInsertionsPerChange * (tree.depth + 2); ++tree.spareNodeCount) {
    auto* node = New<NameTreeNode>(tree);
    if (!node) return false;
    node->parent = std::exchange(tree.spareNodes, node);
  }
  for (; tree.spareLeafCount < kInsertionsPerChange; ++tree.spareLeafCount) {
    auto* leaf = New<NameTreeLeaf>(tree);
    if (!leaf) return false;
    leaf->next = std::exchange(tree.spareLeaves, leaf);
  }
  return true;
}

NameTreeLeaf& NameTreeInsertLeaf(RangeTree& tree, GLuint first, GLuint last) {
  NameTreeLeaf& leaf = TakeLeaf(tree);
  leaf.first = first;
  leaf.last = last;
  if (!tree.root) {
    tree.root = &leaf;
    return leaf;
  }
  leaf.next = NameTreeLeafFrom(tree, first);
  leaf.previous = leaf.next ? leaf.next->previous : NameTreeLeafFrom(tree, tree.root->last);
  if (leaf.next) leaf.next->previous = &leaf;
  if (leaf.previous) leaf.previous->next = &leaf;
  InsertBeside(tree, leaf.next ? *leaf.next : *leaf.previous, leaf);
  return leaf;
}

void NameTreeRemoveLeaf(RangeTree& tree, NameTreeLeaf& leaf) {
  if (leaf.next) leaf.next->previous = leaf.previous;
  if (leaf.previous) leaf.previous->next = leaf.next;
  if (leaf.parent) {
    Detach(tree, leaf);
  } else {
    tree.root = nullptr;
  }
  // Frees the leaf's array but releases no objects, so the caller must have released them or
  // copied their pointers before.
  Delete(tree, &leaf);
}

void NameLeafSetLast(NameTreeLeaf& leaf, GLuint last) {
  leaf.last = last;
  NameTreeFixParentKeys(leaf.parent);
}

void NameTreeClear(RangeTree& tree) {
  if (tree.root) DeleteSubtree(tree, *std::exchange(tree.root, nullptr), std::exchange(tree.depth, 0));
  while (tree.spareNodes) Delete(tree, &TakeNode(tree));
  while (tree.spareLeaves) Delete(tree, &TakeLeaf(tree));
}

}  // namespace qm
