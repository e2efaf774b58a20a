// Writing all bytes to a POSIX descriptor, and closing it after its last
// write, with the system calls passed in: posix/os.cc instantiates these
// with write, fcntl, poll and close; a unit test with scripted answers (a
// write interrupted by a signal, a full non-blocking pipe, a reader that
// stopped reading, a descriptor that never takes anything, short counts, a
// close that fails). Templates in line, so that the program's loop is the
// loop over the calls themselves and costs nothing more.
//
// Calls provides, with the meaning of the system call beside it:
//   long Write(int fd, const char* data, std::size_t size);  // write: count, or -1 and errno
//   bool IsNonBlocking(int fd);  // fcntl F_GETFL: O_NONBLOCK is set
//   int Close(int fd);           // close: 0, or -1 and errno
//   int WaitWritable(int fd, int milliseconds);
//     poll for POLLOUT, for at most that long: 1 when the descriptor has news
//     (room, an error, a hang-up), 0 when the time ran out, or -1 and errno
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "runtime/posix/error_numbers.h"

namespace rtl {

// How long one wait for room lasts before the write is tried again. A
// socket whose peer has shut its side for reading reports neither room nor
// an error to poll, yet its next write fails at once (EPIPE); a reader that
// is only slow costs a write that finds no room now and then.
constexpr int kWritableWaitMilliseconds = 250;

// Writes refused for want of room right after the wait reported room, in a
// row and with no byte through in between: at this many, the descriptor is
// taken never to take anything (a file system that answers every write
// so) and the failure is reported.
constexpr int kFruitlessWritesLimit = 8;

// What the waits for room within one WriteAll have found so far.
struct RoomWaits {
  bool nonBlocking = false;  // known once a write found no room
  int fruitlessWrites = 0;   // refused right after a wait reported room, in a row
  std::size_t roomAt = 0;    // bytes left when the last wait reported room; 0: it did not
};

// After a write of the size bytes left found no room (EAGAIN). A
// non-blocking descriptor (a pipe a parent made so) is waited for, as a
// blocking one would wait itself; a blocking one says so only once it has
// given up waiting (a socket's send timeout), which is a failure like any
// other. The mode is asked only here, so that the usual run asks nothing.
// Returns 0 to write again, or the Windows error number of the failure.
// Out of line, so that the loop of the usual run stays as small as it was.
template <typename Calls>
[[gnu::noinline, gnu::cold]] ErrorNumber WaitForRoom(Calls& calls, int fd, std::size_t size,
                                                     RoomWaits& waits) {
  if (!waits.nonBlocking) {
    waits.nonBlocking = calls.IsNonBlocking(fd);
    if (!waits.nonBlocking) return WindowsErrorOf(EAGAIN);
  }
  waits.fruitlessWrites = waits.roomAt == size ? waits.fruitlessWrites + 1 : 0;
  if (waits.fruitlessWrites >= kFruitlessWritesLimit) return WindowsErrorOf(EAGAIN);
  int ready = calls.WaitWritable(fd, kWritableWaitMilliseconds);
  if (ready < 0 && errno != EINTR) return WindowsErrorOf(errno);
  waits.roomAt = ready > 0 ? size : 0;
  return 0;
}

// Writes all bytes. Returns 0 or the Windows error number of the failure;
// bytes written before it stay written.
template <typename Calls>
ErrorNumber WriteAll(Calls& calls, int fd, const char* data, std::size_t size) {
  RoomWaits waits;
  while (size > 0) {
    auto n = calls.Write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (ErrorNumber error = WaitForRoom(calls, fd, size, waits)) return error;
    } else {
      return WindowsErrorOf(n < 0 ? errno : EIO);
    }
  }
  return 0;
}

// Closes a descriptor after its last write. Returns 0 or the Windows error
// number of what the system reports only now. Never tried again: on Linux
// the descriptor is gone whatever close returns.
template <typename Calls>
ErrorNumber CloseAfterLastWrite(Calls& calls, int fd) {
  return calls.Close(fd) == 0 ? 0 : WindowsErrorOf(errno);
}

}  // namespace rtl
