/*
 * Prices calls and keeps them within a budget, so that no input runs for too long. FindWorkRule
 * gives a command its pricing rule, and Afford charges a call's work or turns it down. While a
 * list is open, Afford also notes what is recorded, and ListWork prices later calls of lists by
 * it.
 */
#include "fuzz/work.h"

#include <algorithm>
#include <cmath>

namespace fuzz {
namespace {

double ListsCalled(const Call& call) {
  if (call.command.name == "glCallList") return 1;
  return call.command.name == "glCallLists" ? std::max(call.Get("n"), 0.0) : 0;
}

// Any list may be meant, and each call among the lists may double the work. A list that calls itself runs 64 times,
// which is rare enough to be counted as 8.
double ListWork(const Call& call) {
  const Budget& budget = call.app.budget;
  // One recorded call gives 4 * 2 = 8, three give 32.
  const double repeats = budget.recordedCalls > 0 ? 4 * std::exp2(budget.recordedCalls) : 1;
  return ListsCalled(call) > 0 ? ListsCalled(call) * budget.recorded * repeats : 0;
}

double ElementRange(const Call& call, double first, double count) {
  // GL draws nothing for these, so they cost nothing.
  if (first < 0 || count <= 0) return 0;
  return first + count <= call.app.arrayLength ? count : kUnaffordable;
}

double MeshWork(const Call& call) {
  const auto points = [&](const char* from, const char* to) {
    // Both ends count: 0 to 3 makes 4 points. A reversed range counts as 1.
    return std::max(call.Get(to) - call.Get(from) + 1, 1.0);
  };
  return 2 * points("i1", "i2") * points("j1", "j2");
}

struct Row {
  const char* commands;
  double (*rule)(const Call& call);
};

// The first match wins. The last row fits every name, so the search below always finds a rule.
constexpr Row kRules[] = {
    {"glCallList glCallLists", ListWork},
    {"glEvalMesh?", MeshWork},
    {"glDrawArrays* glLockArraysEXT",
     [](const Call& call) { return ElementRange(call, call.Get("first"), call.Get("count")); }},
    {"glArrayElement*",
     [](const Call& call) { return call.Get("i") < 0 ? kUnaffordable : ElementRange(call, call.Get("i"), 1); }},
    {"glDrawElements", [](const Call& call) { return std::max(call.Get("count"), 0.0); }},
    {"glCopyTexImage?D glCopyPixels", [](const Call&) { return 20.0; }},
    {"glColor[34]* glNormal3* gl*TexCoord[1-4]*", [](const Call&) { return 0.1; }},
    {"*", [](const Call&) { return 1.0; }},
};

}  // namespace

WorkRule FindWorkRule(const Command& command) {
  return std::ranges::find_if(kRules, [&](const Row& row) { return Matches(row.commands, command.name); })->rule;
}

bool Afford(const Call& call) {
  Budget& budget = call.app.budget;
  if (call.work > budget.left) return false;
  budget.left -= call.work;
  if (call.app.CurrentContext().openList != 0) {
    budget.recordedCalls += ListsCalled(call);
    // A recorded call of a list adds just 1, as its real cost comes in through the doubling.
    budget.recorded += ListsCalled(call) > 0 ? 1 : call.work;
  }
  return true;
}

}  // namespace fuzz
