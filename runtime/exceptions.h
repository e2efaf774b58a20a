// The exception classes of the runtime. Every failure that the program
// reports is an Exception or derived from it; the class name and the message
// are what the reports show.
#pragma once

#include <cstdint>

#include "runtime/os.h"
#include "runtime/text.h"

namespace rtl {

class Exception {
 public:
  explicit Exception(Text message);
  virtual ~Exception();

  // Name of the most derived class, as the reports show it.
  virtual TextView ClassName() const { return u"Exception"; }
  virtual TextView Message() const { return message_; }
  // Code address that raised the exception (null where unknown).
  const void* Address() const { return address_; }

 protected:
  // For subclasses whose message needs no storage of its own.
  Exception();
  Exception(Text message, const void* address);

 private:
  Text message_;
  const void* address_;
};

// A failed output. ErrorCode holds the system's error number.
class EInOutError : public Exception {
 public:
  explicit EInOutError(ErrorNumber errorCode);
  TextView ClassName() const override { return u"EInOutError"; }
  ErrorNumber ErrorCode() const { return errorCode_; }

 private:
  ErrorNumber errorCode_;
};

// A value that cannot be turned into what is asked of it (a clock reading
// into a date the program can show).
class EConvertError : public Exception {
 public:
  explicit EConvertError(Text message);
  TextView ClassName() const override { return u"EConvertError"; }
};

// Memory exhausted. Needs no memory of its own to be made or reported.
class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() = default;
  TextView ClassName() const override { return u"EOutOfMemory"; }
  TextView Message() const override { return u"Zu wenig Arbeitsspeicher"; }
};

// The message of EInOutError for an error number.
Text InOutErrorMessage(ErrorNumber errorCode);

// Error number of a standard output that cannot be opened.
constexpr ErrorNumber kErrorStreamNotOpen = 105;

}  // namespace rtl
