// Memory runs out at each allocation of the main flow in turn, once alone
// (the allocation fails, later ones work again) and once for good (every
// later allocation fails as well). This program replaces the global
// operator new and delete to count, fail and balance the allocations made
// between the main flow's first step and its exit procedure.
//
// Expected, from the rules of the main flow: what was written before stays
// as it was, written whole and once; then a beep, an empty line and
// "EOutOfMemory: Zu wenig Arbeitsspeicher"; exit status 1; the exit
// procedure has run; every block allocated is freed. Where the report
// itself cannot be made for want of memory, the last resort ends the run
// with a text on standard error and exit status 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/jetzt.h"
#include "testing/fake_os.h"
#include "testing/program_texts.h"

namespace {

struct Allocations {
  bool counting = false;  // inside the main flow, outside the fake system
  long number = 0;        // allocations counted so far
  long failAt = 0;        // the first one to fail; 0 for none
  bool failLaterToo = false;
  long failures = 0;
  long live = 0;  // counted blocks not yet freed
} g_allocations;

// Each block carries a header that says whether it was counted, so that a
// block counted when made is balanced when freed, wherever that happens.
constexpr std::size_t kHeaderSize = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
  Allocations& a = g_allocations;
  bool counted = a.counting;
  if (counted) {
    ++a.number;
    if (a.failAt > 0 && (a.number == a.failAt || (a.failLaterToo && a.number > a.failAt))) {
      ++a.failures;
      throw std::bad_alloc();
    }
  }
  char* block = static_cast<char*>(std::malloc(size + kHeaderSize));
  if (block == nullptr) throw std::bad_alloc();
  block[0] = counted ? 1 : 0;
  if (counted) ++a.live;
  return block + kHeaderSize;
}

void Free(void* p) noexcept {
  if (p == nullptr) return;
  char* block = static_cast<char*>(p) - kHeaderSize;
  if (block[0] == 1) --g_allocations.live;
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }

namespace {

using jetzt_testing::FakeOs;

constexpr std::uint32_t kInheritedErrorMode = 0x8003;
const std::string kReport = "\r\nEOutOfMemory: Zu wenig Arbeitsspeicher\r\n";

// Counts the allocations of the main flow: from its first step, which sets
// the error mode, to the exit procedure, which sets it back. The fake's own
// records are no allocations of the program and are not counted.
class CountingOs : public FakeOs {
 public:
  std::uint32_t SetErrorMode(std::uint32_t mode) override {
    g_allocations.counting = false;
    std::uint32_t previous = FakeOs::SetErrorMode(mode);
    g_allocations.counting = ++errorModeCalls == 1;
    return previous;
  }
  rtl::ErrorNumber WriteFile(rtl::StdHandle handle, const char* data, std::size_t size) override {
    Paused paused;
    return FakeOs::WriteFile(handle, data, size);
  }
  void MessageBeep() override {
    Paused paused;
    FakeOs::MessageBeep();
  }
  int errorModeCalls = 0;

 private:
  struct Paused {
    bool was = g_allocations.counting;
    Paused() { g_allocations.counting = false; }
    ~Paused() { g_allocations.counting = was; }
  };
};

struct RunResult {
  int status;
  long allocations;
  long failures;
  long live;
  std::string out;
  std::string err;
  int beeps;
  std::uint32_t errorMode;
};

RunResult RunFailingAt(const jetzt_testing::ProgramPath& path, rtl::FileKind kind, long failAt,
                       bool failLaterToo) {
  CountingOs os;
  os.fileKind[1] = kind;
  os.arguments = path.arguments;
  os.errorMode = kInheritedErrorMode;
  g_allocations = Allocations{};
  g_allocations.failAt = failAt;
  g_allocations.failLaterToo = failLaterToo;
  int status = jetzt::Run(os);
  g_allocations.counting = false;
  return {status,
          g_allocations.number,
          g_allocations.failures,
          g_allocations.live,
          os.written[1],
          os.written[2],
          static_cast<int>(std::count(os.events.begin(), os.events.end(), "beep")),
          os.errorMode};
}

// How many whole texts of the path the output begins with, and whether
// what follows them is the given tail; -1 where it is no such output.
int TextsBefore(const jetzt_testing::ProgramPath& path, const std::string& out,
                const std::string& tail) {
  std::string prefix;
  for (std::size_t m = 0;; ++m) {
    if (out == prefix + tail) return static_cast<int>(m);
    if (m == path.texts.size()) return -1;
    prefix += path.texts[m];
  }
}

TEST(OutOfMemoryTest, EachAllocationOfTheMainFlowFailsInTurn) {
  for (const auto& path : jetzt_testing::ProgramPaths()) {
    for (rtl::FileKind kind : {rtl::FileKind::Char, rtl::FileKind::Disk}) {
      RunResult clean = RunFailingAt(path, kind, 0, false);
      ASSERT_EQ(clean.status, 0);
      ASSERT_EQ(clean.live, 0) << path.name << ": blocks left after a clean run";
      ASSERT_GT(clean.allocations, 0);
      for (bool failLaterToo : {false, true}) {
        int textsBefore = 0;
        for (long n = 1; n <= clean.allocations; ++n) {
          SCOPED_TRACE(std::string(path.name) +
                       (kind == rtl::FileKind::Char ? " on a terminal" : " on a disk file") +
                       ", allocation " + std::to_string(n) + " of " +
                       std::to_string(clean.allocations) +
                       (failLaterToo ? " and every later one" : " alone") + " failing");
          RunResult run = RunFailingAt(path, kind, n, failLaterToo);
          ASSERT_GE(run.failures, 1);
          EXPECT_EQ(run.status, 1);
          EXPECT_EQ(run.live, 0) << "blocks not freed";
          EXPECT_EQ(run.errorMode, kInheritedErrorMode) << "the exit procedure did not run";
          // Alone, the failure is reported after what was written before.
          // For good, the report cannot be made (its line needs memory),
          // perhaps after its empty line; the last resort's text needs
          // memory too (the program's file name, the conversion), so its
          // short fixed text goes out instead.
          bool reported = !failLaterToo;
          int m = TextsBefore(path, run.out, reported ? kReport : "");
          if (!reported && m < 0) m = TextsBefore(path, run.out, "\r\n");
          EXPECT_EQ(run.err, reported ? "" : "Exception\r\n\r\n");
          ASSERT_GE(m, 0) << "output: " << run.out << "\nstandard error: " << run.err;
          // Later failures never lose what earlier ones let through.
          EXPECT_GE(m, textsBefore);
          textsBefore = std::max(textsBefore, m);
          // The handler beeps; the unknown switch has beeped once the
          // header is out, and perhaps just before its help text.
          std::size_t header = jetzt_testing::HeaderTexts().size();
          int pathBeep = run.beeps - 1;
          EXPECT_TRUE(pathBeep == 0 || pathBeep == 1) << run.beeps;
          if (!path.helpBeeps || static_cast<std::size_t>(m) < header) {
            EXPECT_EQ(pathBeep, 0);
          } else if (static_cast<std::size_t>(m) > header) {
            EXPECT_EQ(pathBeep, 1);
          }
        }
      }
    }
  }
}

}  // namespace
