#include "runtime/posix/error_numbers.h"

#include <cerrno>

namespace rtl {

ErrorNumber WindowsErrorOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return kErrorAccessDenied;
    case EBADF:
      return kErrorInvalidHandle;
    case EINVAL:
      return kErrorInvalidParameter;
    case ENOSPC:
    case EDQUOT:
      return kErrorDiskFull;
    case EFBIG:
      return kErrorFileTooLarge;
    case EPIPE:
      return kErrorNoData;  // the pipe is being closed
    case EIO:
      return kErrorIoDevice;
    case EAGAIN:
      // No room, and no wait will make any: what Windows reports for a
      // device that takes nothing.
      return kErrorWriteFault;
    default:
      return kErrorGenFailure;
  }
}

}  // namespace rtl
