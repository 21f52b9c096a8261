// Plausible values for the scalar parameters of every command.
#pragma once

#include "fuzz/call.h"

namespace fuzz {

// Null for an enumerant that has no rule.
NumberRule FindNumberRule(const Command& command, const Parameter& parameter);

// --- The makings of rules

struct Run {
  constexpr Run(GLenum only) : first(only), last(only) {}  // NOLINT(google-explicit-constructor): a run of one
  constexpr Run(GLenum from, GLenum to) : first(from), last(to) {}

  GLenum first, last;
};

// Each run is as likely as any other, however long it is, so naming a value twice favours it.
GLenum PickFrom(Step& step, std::span<const Run> runs);
NumberRule OneOf(std::initializer_list<Run> runs);
NumberRule Integer(int low, int high);
NumberRule Real(double low, double high);

// From the ranges in which GL has its enumerants.
GLenum AnyEnumerant(Step& step);

// Mostly inside the initial view volume. The fourth element of a buffer is a w.
double Coordinate(Call& call);
// A channel of a colour, which for an integer type takes all its bits.
double Channel(Call& call);
// Of a list, a texture or a buffer region. There are few, so that calls meet.
double ObjectName(Call& call);

}  // namespace fuzz
