#include "runtime/std_output.h"

#include <cstring>
#include <string>

#include "runtime/character_boundary.h"
#include "runtime/exceptions.h"
#include "runtime/os.h"

namespace rtl {

ErrorNumber StdOutputStream::Open() {
  FileKind kind = os_.GetFileType(StdHandle::Output);
  if (!codePageChosen_) {
    // The code page is chosen at the first attempt and kept for the run.
    std::uint32_t codePage = 0;
    if (kind == FileKind::Char) codePage = os_.GetConsoleOutputCP();
    codePage_ = codePage != 0 ? codePage : os_.GetACP();
    codePageChosen_ = true;
  }
  if (kind == FileKind::Unknown) return kErrorStreamNotOpen;
  flushEachWrite_ = kind == FileKind::Char;
  open_ = true;
  return 0;
}

ErrorNumber StdOutputStream::WriteBuffer() {
  std::size_t size = used_;
  used_ = 0;  // a failed buffer is lost, not written again
  return os_.WriteFile(StdHandle::Output, buffer_, size);
}

// A file or a pipe gets the whole buffer: the pieces join there. A console
// shows each write by itself, so a piece for it ends after the last whole
// character, and the bytes of a character that the full buffer cut short
// begin the next piece. The buffer always begins on a character there: it
// is emptied after every text.
ErrorNumber StdOutputStream::WriteFullBuffer() {
  std::size_t piece = flushEachWrite_ ? WholeCharactersLength(codePage_, buffer_, used_) : used_;
  if (piece == 0 || piece == used_) return WriteBuffer();
  std::size_t rest = used_ - piece;
  used_ = 0;  // as in WriteBuffer: a failed piece and what follows are lost
  if (ErrorNumber error = os_.WriteFile(StdHandle::Output, buffer_, piece)) return error;
  std::memmove(buffer_, buffer_ + piece, rest);
  used_ = rest;
  return 0;
}

void StdOutputStream::Write(TextView text) {
  if (text.empty()) return;
  if (!open_) {
    if (ErrorNumber error = Open()) throw EInOutError(error);
  }
  // A text of usual length is converted on the stack, a longer one on the
  // heap: no allocation per line. Always on the heap, a run takes 2,000
  // start-up instructions more (docs/performance.md, "Kept for speed").
  char onStack[kStackBytes];
  std::string onHeap;
  const char* bytes = onStack;
  std::size_t size = os_.EncodeInto(codePage_, text, onStack, sizeof onStack);
  if (size > sizeof onStack) {
    onHeap = os_.Encode(codePage_, text);
    bytes = onHeap.data();
    size = onHeap.size();
  }
  ErrorNumber error = 0;
  std::size_t done = 0;
  while (done < size) {
    std::size_t room = kBufferSize - used_;
    std::size_t take = size - done < room ? size - done : room;
    std::memcpy(buffer_ + used_, bytes + done, take);
    used_ += take;
    done += take;
    if (used_ == kBufferSize) {
      error = WriteFullBuffer();
      if (error != 0) break;
    }
  }
  if (error == 0 && flushEachWrite_ && used_ > 0) error = WriteBuffer();
  if (error != 0) throw EInOutError(error);
}

ErrorNumber StdOutputStream::Flush() {
  if (!open_ || used_ == 0) return 0;
  return WriteBuffer();
}

ErrorNumber StdOutputStream::Close() {
  if (!open_) return 0;
  ErrorNumber error = Flush();
  open_ = false;
  ErrorNumber closeError = os_.CloseHandle(StdHandle::Output);
  return error != 0 ? error : closeError;
}

}  // namespace rtl
