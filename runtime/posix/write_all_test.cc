#include "runtime/posix/write_all.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "runtime/exceptions.h"

namespace rtl {
namespace {

// System calls that answer from a script. Each write takes the next
// answer: a positive count (at most what is asked), 0, or -errno. Once the
// script is done, a write takes everything. Each wait takes the next of
// waits, as poll answers for one descriptor: 1 when it has news (room, an
// error, a hang-up), 0 when the time ran out, or -errno; once done, 1.
// What arrives and what happened are recorded.
class ScriptedCalls {
 public:
  explicit ScriptedCalls(std::vector<int> answers, std::vector<int> waits = {})
      : answers_(std::move(answers)), waits_(std::move(waits)) {}

  long Write(int fd, const char* data, std::size_t size) {
    EXPECT_EQ(fd, 1);
    long n = next_ < answers_.size() ? answers_[next_++] : static_cast<long>(size);
    if (n < 0) {
      errno = static_cast<int>(-n);
      Note(n == -EINTR ? "EINTR" : n == -EAGAIN ? "EAGAIN" : "error");
      return -1;
    }
    if (static_cast<std::size_t>(n) > size) n = static_cast<long>(size);
    received.append(data, static_cast<std::size_t>(n));
    Note(std::to_string(n));
    return n;
  }
  bool IsNonBlocking(int fd) {
    EXPECT_EQ(fd, 1);
    Note("mode");
    return nonBlocking;
  }
  int WaitWritable(int fd, int milliseconds) {
    EXPECT_EQ(fd, 1);
    EXPECT_GT(milliseconds, 0) << "every wait has a limit";
    int result = nextWait_ < waits_.size() ? waits_[nextWait_++] : 1;
    Note(result > 0 ? "wait" : result == 0 ? "timeout" : "wait failed");
    if (result >= 0) return result;
    errno = -result;
    return -1;
  }
  int Close(int fd) {
    EXPECT_EQ(fd, 1);
    Note("close");
    if (closeErrno == 0) return 0;
    errno = closeErrno;
    return -1;
  }

  bool nonBlocking = true;  // what the descriptor's flags say
  int closeErrno = 0;
  std::string received;
  std::string events;

 private:
  void Note(const std::string& event) { events += (events.empty() ? "" : "|") + event; }

  std::vector<int> answers_;
  std::vector<int> waits_;
  std::size_t next_ = 0;
  std::size_t nextWait_ = 0;
};

std::vector<int> Repeated(int value, int times) { return std::vector<int>(times, value); }

std::vector<int> Joined(std::vector<int> first, const std::vector<int>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

std::string Repeated(const std::string& events, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += events;
  return all;
}

TEST(WriteAllTest, RetriesWaitsAndContinuesUntilEveryByteIsWritten) {
  struct Case {
    const char* what;
    std::vector<int> answers;
    std::vector<int> waits;
    ErrorNumber error;
    std::string received;
    std::string events;
  } const kCases[] = {
      {"all at once", {}, {}, 0, "abcdef", "6"},
      {"interrupted by a signal: tried again at once",
       {-EINTR, -EINTR},
       {},
       0,
       "abcdef",
       "EINTR|EINTR|6"},
      {"full non-blocking pipe: waits for room, then goes on",
       {-EAGAIN},
       {},
       0,
       "abcdef",
       "EAGAIN|mode|wait|6"},
      {"short counts: the rest follows", {1, 2}, {}, 0, "abcdef", "1|2|3"},
      {"all three in any order, the descriptor's mode asked once",
       {2, -EAGAIN, -EINTR, 1, -EINTR, -EAGAIN},
       {},
       0,
       "abcdef",
       "2|EAGAIN|mode|wait|EINTR|1|EINTR|EAGAIN|wait|3"},
      // A reader that holds back for long: every wait runs out and the
      // write is tried again, for as long as it takes.
      {"slow reader: waits that run out are no reason to give up",
       Repeated(-EAGAIN, 3 * kFruitlessWritesLimit), Repeated(0, 3 * kFruitlessWritesLimit), 0,
       "abcdef",
       "EAGAIN|mode|timeout|" + Repeated("EAGAIN|timeout|", 3 * kFruitlessWritesLimit - 1) + "6"},
      // A socket whose peer stopped reading reports neither room nor an
      // error; only the write after a wait that ran out finds it.
      {"peer stopped reading: the next try finds it",
       {-EAGAIN, -EAGAIN, -EPIPE},
       {0, 0},
       kErrorNoData,
       "",
       "EAGAIN|mode|timeout|EAGAIN|timeout|error"},
      {"a wait cut short by a signal: the write is tried again",
       {-EAGAIN, -EAGAIN},
       {-EINTR},
       0,
       "abcdef",
       "EAGAIN|mode|wait failed|EAGAIN|wait|6"},
      {"a wait that fails is reported, never a loop",
       {-EAGAIN},
       {-ENOMEM},
       kErrorGenFailure,
       "",
       "EAGAIN|mode|wait failed"},
      // A descriptor that says it has room and then takes nothing, again
      // and again (a file system that answers every write so).
      {"no room right after the wait said so, again and again: reported",
       Repeated(-EAGAIN, 100),
       {},
       kErrorWriteFault,
       "",
       "EAGAIN|mode|wait|" + Repeated("EAGAIN|wait|", kFruitlessWritesLimit - 1) + "EAGAIN"},
      {"a byte that gets through starts the count afresh",
       Joined(Repeated(-EAGAIN, kFruitlessWritesLimit),
              Joined({1}, Repeated(-EAGAIN, kFruitlessWritesLimit))),
       {},
       0,
       "abcdef",
       "EAGAIN|mode|wait|" + Repeated("EAGAIN|wait|", kFruitlessWritesLimit - 1) + "1|" +
           Repeated("EAGAIN|wait|", kFruitlessWritesLimit) + "5"},
      // A file-size limit inside the write: the part up to it arrives, the
      // next write fails with EFBIG, and that is reported.
      {"error after a partial write", {4, -EFBIG}, {}, kErrorFileTooLarge, "abcd", "4|error"},
      {"error after a wait", {-EAGAIN, -ENOSPC}, {}, kErrorDiskFull, "", "EAGAIN|mode|wait|error"},
      {"interrupted, then the reader is gone",
       {3, -EINTR, -EPIPE},
       {},
       kErrorNoData,
       "abc",
       "3|EINTR|error"},
      {"a write that takes nothing is an error, never a loop",
       {2, 0},
       {},
       kErrorIoDevice,
       "ab",
       "2|0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ScriptedCalls calls(c.answers, c.waits);
    EXPECT_EQ(WriteAll(calls, 1, "abcdef", 6), c.error);
    EXPECT_EQ(calls.received, c.received);
    EXPECT_EQ(calls.events, c.events);
  }
}

// A blocking descriptor that answers "try again" has already waited as
// long as it ever will (a socket's send timeout): a failure like any other.
TEST(WriteAllTest, NoRoomOnABlockingDescriptorIsAFailure) {
  ScriptedCalls calls({2, -EAGAIN});
  calls.nonBlocking = false;
  EXPECT_EQ(WriteAll(calls, 1, "abcdef", 6), kErrorWriteFault);
  EXPECT_EQ(calls.received, "ab");
  EXPECT_EQ(calls.events, "2|EAGAIN|mode");
}

TEST(WriteAllTest, NothingToWriteCallsNothing) {
  ScriptedCalls calls({-EIO});
  EXPECT_EQ(WriteAll(calls, 1, "", 0), 0);
  EXPECT_EQ(calls.events, "");
}

// What a user reads for a write that the system refuses: the stream turns
// the number into the text of "EInOutError: ..." (a few numbers have words).
TEST(WriteAllTest, RefusedWriteReachesTheUserAsItsMessage) {
  struct Case {
    int error;
    const char16_t* message;
  } const kCases[] = {
      {EACCES, u"Dateizugriff verweigert"},
      {EPERM, u"Dateizugriff verweigert"},
      {EBADF, u"E/A-Fehler 6"},
      {EINVAL, u"E/A-Fehler 87"},
      {ENOSPC, u"E/A-Fehler 112"},  // a full disk
      {EDQUOT, u"E/A-Fehler 112"},  // a full quota is a full disk
      {EFBIG, u"E/A-Fehler 223"},   // a file-size limit
      {EPIPE, u"E/A-Fehler 232"},   // the reader is gone
      {EAGAIN, u"E/A-Fehler 29"},   // no room, and no wait can make it
      {EIO, u"E/A-Fehler 1117"},
      {ENOENT, u"E/A-Fehler 31"},  // anything else: a general failure
      {ENXIO, u"E/A-Fehler 31"},
  };
  for (const Case& c : kCases) {
    ScriptedCalls calls({-c.error});
    calls.nonBlocking = false;
    auto error = static_cast<std::int32_t>(WriteAll(calls, 1, "x", 1));
    EXPECT_EQ(InOutErrorMessage(error), c.message) << std::strerror(c.error);
  }
}

TEST(CloseAfterLastWriteTest, ReportsWhatTheSystemSaysOnlyAtClose) {
  struct Case {
    int closeErrno;
    ErrorNumber error;
  } const kCases[] = {
      {0, 0},
      {ENOSPC, kErrorDiskFull},  // a file system that writes at close
      {EDQUOT, kErrorDiskFull},
      {EIO, kErrorIoDevice},
      {EINTR, kErrorGenFailure},  // the descriptor is gone all the same
  };
  for (const Case& c : kCases) {
    ScriptedCalls calls({});
    calls.closeErrno = c.closeErrno;
    EXPECT_EQ(CloseAfterLastWrite(calls, 1), c.error) << c.closeErrno;
    EXPECT_EQ(calls.events, "close") << "closed once, never again";
  }
}

}  // namespace
}  // namespace rtl
