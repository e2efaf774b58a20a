// The buffered text stream on standard output. Texts are converted to the
// stream's code page as a whole; the bytes collect in a 128-byte buffer that
// goes out when full, after every write to a character device, and at the
// end of the process. On a character device a full buffer goes out up to
// its last whole character (runtime/character_boundary.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/os.h"
#include "runtime/text.h"

namespace rtl {

class StdOutputStream {
 public:
  static constexpr std::size_t kBufferSize = 128;
  // Bytes of a converted text that Write keeps on the stack.
  static constexpr std::size_t kStackBytes = 512;

  explicit StdOutputStream(Os& os) : os_(os) {}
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
  ErrorNumber WriteFullBuffer();

  Os& os_;
  bool open_ = false;
  bool codePageChosen_ = false;
  bool flushEachWrite_ = false;
  std::uint32_t codePage_ = 0;
  std::size_t used_ = 0;
  char buffer_[kBufferSize] = {};
};

}  // namespace rtl
