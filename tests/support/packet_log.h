// Records what the driver submits to the chip.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "sim/chip/packet_decoder.h"
#include "sim/machine.h"
#include "sim/runtime/gl.h"

// Holds what was issued since it was made or cleared. Every look flushes the current context first.
class PacketLog {
 public:
  explicit PacketLog(sim::Machine& machine) : machine_(machine) {
    glFlush();
    machine_.RecordSubmissions(&words_);
  }
  ~PacketLog() { machine_.RecordSubmissions(nullptr); }
  PacketLog(const PacketLog&) = delete;
  PacketLog& operator=(const PacketLog&) = delete;

  void Clear() {
    glFlush();
    words_.clear();
  }

  const std::vector<uint32_t>& Words() {
    glFlush();
    return words_;
  }

  // The packets of one kind, such as sim::DrawPacket. They point into the log, until it grows.
  template <class Kind>
  std::vector<Kind> All() {
    std::vector<Kind> found;
    for (const sim::Packet& packet : sim::DecodeStream(Words())) {
      if (const Kind* body = std::get_if<Kind>(&packet.body)) found.push_back(*body);
    }
    return found;
  }

  std::string Dump() { return sim::DumpStream(Words()); }

 private:
  sim::Machine& machine_;
  std::vector<uint32_t> words_;
};
