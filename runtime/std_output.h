// The buffered text stream on standard output. Texts are converted to the
// stream's code page as a whole; the bytes collect in a 128-byte buffer that
// goes out when full, after every write to a character device, and at the
// end of the process.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/os.h"
#include "runtime/text.h"

namespace rtl {

// The code page of standard output, chosen once at start-up: a character
// device's is the console's output code page, anything else's (and a
// character device's without a console) the ANSI code page.
std::uint32_t OutputCodePage(Os& os);

class StdOutputStream {
 public:
  static constexpr std::size_t kBufferSize = 128;
  // Bytes of a converted text that Write keeps on the stack.
  static constexpr std::size_t kStackBytes = 512;

  // codePage: what every text is converted to, for the whole run
  // (OutputCodePage).
  StdOutputStream(Os& os, std::uint32_t codePage) : os_(os), codePage_(codePage) {}
  StdOutputStream(const StdOutputStream&) = delete;
  StdOutputStream& operator=(const StdOutputStream&) = delete;

  // Writes a text. An empty text writes nothing and never fails. Throws
  // EInOutError when the stream cannot be opened or a write fails; the
  // bytes of a failed buffer and the rest of its text are then lost.
  void Write(TextView text);

  // Writes what the buffer still holds and empties it. Never throws;
  // returns 0 or the error number of the failed write.
  ErrorNumber Flush();

  // The stream's end: writes what the buffer still holds and closes
  // standard output, where the stream was ever opened. Never throws;
  // returns 0 or the error number of the first that failed, the write or
  // the close.
  ErrorNumber Close();

  bool IsOpen() const { return open_; }

 private:
  ErrorNumber Open();
  ErrorNumber WriteBuffer();

  Os& os_;
  std::uint32_t codePage_;
  bool open_ = false;
  bool flushEachWrite_ = false;
  std::size_t used_ = 0;
  char buffer_[kBufferSize] = {};
};

}  // namespace rtl
