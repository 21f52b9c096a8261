// A context's display-list state.
#pragma once

#include "api/gl_types.h"
#include "core/arena.h"

namespace qm {

struct ListRecord;
struct NameTree;

// The chain of records between glNewList and glEndList.
struct ListBuildState {
  ListRecord* first = nullptr;
  ListRecord* last = nullptr;
  bool hasMaterial = false;
};

struct ListState {
  NameTree* listNameTree = nullptr;  // the same tree in contexts that share lists
  GLuint listBase = 0;
  int listNesting = 0;  // of the list calls that are running

  GLuint listName = 0;  // of the list being compiled
  GLenum listMode = 0;  // outlasts glEndList
  ListBuildState listBuild;
  Arena listArena;  // holds the records; made by the first glNewList

  bool Compiling() const { return listName != 0; }
};

}  // namespace qm
