#include "runtime/posix_write_all.h"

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
// script is done, a write takes everything. What arrives and what happened
// are recorded.
class ScriptedCalls {
 public:
  explicit ScriptedCalls(std::vector<int> answers, int closeErrno = 0)
      : answers_(std::move(answers)), closeErrno_(closeErrno) {}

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
  void WaitWritable(int fd) {
    EXPECT_EQ(fd, 1);
    Note("wait");
  }
  int Close(int fd) {
    EXPECT_EQ(fd, 1);
    Note("close");
    if (closeErrno_ == 0) return 0;
    errno = closeErrno_;
    return -1;
  }

  std::string received;
  std::string events;

 private:
  void Note(const std::string& event) { events += (events.empty() ? "" : "|") + event; }

  std::vector<int> answers_;
  std::size_t next_ = 0;
  int closeErrno_;
};

TEST(WriteAllTest, RetriesWaitsAndContinuesUntilEveryByteIsWritten) {
  struct Case {
    const char* what;
    std::vector<int> answers;
    ErrorNumber error;
    std::string received;
    const char* events;
  } const kCases[] = {
      {"all at once", {}, 0, "abcdef", "6"},
      {"interrupted by a signal: tried again at once",
       {-EINTR, -EINTR},
       0,
       "abcdef",
       "EINTR|EINTR|6"},
      {"full non-blocking pipe: waits for room, then goes on",
       {-EAGAIN},
       0,
       "abcdef",
       "EAGAIN|wait|6"},
      {"short counts: the rest follows", {1, 2}, 0, "abcdef", "1|2|3"},
      {"all three in any order",
       {2, -EAGAIN, -EINTR, 1, -EINTR, -EAGAIN},
       0,
       "abcdef",
       "2|EAGAIN|wait|EINTR|1|EINTR|EAGAIN|wait|3"},
      // A file-size limit inside the write: the part up to it arrives, the
      // next write fails with EFBIG, and that is reported.
      {"error after a partial write", {4, -EFBIG}, kErrorFileTooLarge, "abcd", "4|error"},
      {"error after a wait", {-EAGAIN, -ENOSPC}, kErrorDiskFull, "", "EAGAIN|wait|error"},
      {"interrupted, then the reader is gone",
       {3, -EINTR, -EPIPE},
       kErrorNoData,
       "abc",
       "3|EINTR|error"},
      {"a write that takes nothing is an error, never a loop", {2, 0}, kErrorIoDevice, "ab", "2|0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ScriptedCalls calls(c.answers);
    EXPECT_EQ(WriteAll(calls, 1, "abcdef", 6), c.error);
    EXPECT_EQ(calls.received, c.received);
    EXPECT_EQ(calls.events, c.events);
  }
}

TEST(WriteAllTest, NothingToWriteCallsNothing) {
  ScriptedCalls calls({-EIO});
  EXPECT_EQ(WriteAll(calls, 1, "", 0), 0u);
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
      {EIO, u"E/A-Fehler 1117"},
      {ENOENT, u"E/A-Fehler 31"},  // anything else: a general failure
      {ENXIO, u"E/A-Fehler 31"},
  };
  for (const Case& c : kCases) {
    ScriptedCalls calls({-c.error});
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
    ScriptedCalls calls({}, c.closeErrno);
    EXPECT_EQ(CloseAfterLastWrite(calls, 1), c.error) << c.closeErrno;
    EXPECT_EQ(calls.events, "close") << "closed once, never again";
  }
}

}  // namespace
}  // namespace rtl
