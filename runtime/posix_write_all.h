// Writing all bytes to a POSIX descriptor, and closing it after its last
// write, with the system calls passed in: os_posix.cc instantiates these
// with write, poll and close; a unit test with scripted answers (a write
// interrupted by a signal, a full non-blocking pipe, short counts, a close
// that fails). Templates in line, so that the program's loop is the loop
// over the calls themselves and costs nothing more.
//
// Calls provides, with the meaning of the system call beside it:
//   long Write(int fd, const char* data, std::size_t size);  // write: count, or -1 and errno
//   void WaitWritable(int fd);  // poll for POLLOUT, without a time limit
//   int Close(int fd);          // close: 0, or -1 and errno
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "runtime/posix_policy.h"

namespace rtl {

// Writes all bytes. Returns 0 or the Windows error number of the failure;
// bytes written before it stay written.
template <typename Calls>
ErrorNumber WriteAll(Calls& calls, int fd, const char* data, std::size_t size) {
  while (size > 0) {
    auto n = calls.Write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A non-blocking descriptor that is full (a pipe a parent made so):
      // wait until it takes more, as a blocking one would.
      calls.WaitWritable(fd);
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
