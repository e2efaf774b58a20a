// The exit procedures of a run: procedures without arguments that run once
// each at process end, the most recently registered first.
#pragma once

#include <cstddef>
#include <vector>

namespace rtl {

using ExitProc = void (*)();

class ExitProcedures {
 public:
  // Takes room for count procedures, so that registering one of them
  // cannot fail for want of memory (it would then not run at the end).
  void Reserve(std::size_t count) { procs_.reserve(count); }

  void Add(ExitProc proc) { procs_.push_back(proc); }

  // Runs each once, the newest first; one registered meanwhile runs too.
  void RunNewestFirst() {
    while (!procs_.empty()) {
      ExitProc proc = procs_.back();
      procs_.pop_back();
      proc();
    }
  }

 private:
  std::vector<ExitProc> procs_;
};

}  // namespace rtl
