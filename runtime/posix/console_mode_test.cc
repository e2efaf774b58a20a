// The console modes of the POSIX layer on a real terminal (a fresh
// pseudo-terminal as standard input and output): read, never written.
// SetConsoleMode answers whether the terminal already is in the mode asked
// for, and the terminal's modes are the same after every call.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>

#include "runtime/os.h"

namespace rtl {
namespace {

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// A pseudo-terminal whose side of the program becomes standard input and
// output for the test's body; the process's own come back at the end.
class TerminalAsStandardHandles {
 public:
  TerminalAsStandardHandles() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* name = ptsname(master_);
    if (name != nullptr) terminal_ = open(name, O_RDWR | O_NOCTTY);
  }
  ~TerminalAsStandardHandles() {
    if (terminal_ >= 0) close(terminal_);
    if (master_ >= 0) close(master_);
  }
  TerminalAsStandardHandles(const TerminalAsStandardHandles&) = delete;
  TerminalAsStandardHandles& operator=(const TerminalAsStandardHandles&) = delete;

  bool Opened() const { return terminal_ >= 0; }
  int Terminal() const { return terminal_; }

  // Standard input and output on the terminal, standard output closed
  // where asked, and the system started anew.
  void Lead(Os& os, bool outputClosed) {
    fflush(stdout);
    savedInput_ = dup(0);
    savedOutput_ = dup(1);
    dup2(terminal_, 0);
    if (outputClosed)
      close(1);
    else
      dup2(terminal_, 1);
    os.Startup();
  }
  void Restore(Os& os) {
    dup2(savedInput_, 0);
    dup2(savedOutput_, 1);
    close(savedInput_);
    close(savedOutput_);
    os.Startup();
  }

 private:
  int master_ = -1;
  int terminal_ = -1;
  int savedInput_ = -1;
  int savedOutput_ = -1;
};

TEST(PosixConsoleModeTest, ReadsTheTerminalAndNeverChangesIt) {
  struct Case {
    const char* what;
    StdHandle handle;
    bool bitOn;  // ISIG for input, OPOST for output, as the terminal has it
    bool outputClosed;
    std::uint32_t asked;
    bool read;      // GetConsoleMode answers
    bool answered;  // SetConsoleMode answers
  } const kCases[] = {
      {"output, processed on, asked on", StdHandle::Output, true, false, kConsoleProcessedMode,
       true, true},
      {"output, processed off, asked on", StdHandle::Output, false, false, kConsoleProcessedMode,
       true, false},
      {"output, processed on, asked off", StdHandle::Output, true, false, 0, true, false},
      {"output, processed off, asked off", StdHandle::Output, false, false, 0, true, true},
      {"output, asked a bit it has no flag for", StdHandle::Output, true, false,
       kConsoleProcessedMode | 0x0002, true, false},
      {"input, processed on, asked on", StdHandle::Input, true, false, kConsoleProcessedMode, true,
       true},
      {"input, processed off, asked on", StdHandle::Input, false, false, kConsoleProcessedMode,
       true, false},
      {"output closed at start-up", StdHandle::Output, true, true, kConsoleProcessedMode, false,
       false},
  };
  TerminalAsStandardHandles terminal;
  ASSERT_TRUE(terminal.Opened()) << "no pseudo-terminal: " << strerror(errno);
  Os& os = SystemOs(0, nullptr);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    termios set{};
    ASSERT_EQ(tcgetattr(terminal.Terminal(), &set), 0);
    tcflag_t& flags = c.handle == StdHandle::Input ? set.c_lflag : set.c_oflag;
    tcflag_t bit = c.handle == StdHandle::Input ? ISIG : OPOST;  // NOLINT(bugprone-branch-clone)
    flags = c.bitOn ? flags | bit : flags & ~bit;
    ASSERT_EQ(tcsetattr(terminal.Terminal(), TCSANOW, &set), 0);
    termios before{};
    ASSERT_EQ(tcgetattr(terminal.Terminal(), &before), 0);

    terminal.Lead(os, c.outputClosed);
    std::uint32_t mode = 0xFFFF;
    bool read = os.GetConsoleMode(c.handle, mode);
    bool answered = os.SetConsoleMode(c.handle, c.asked);
    terminal.Restore(os);

    termios after{};
    ASSERT_EQ(tcgetattr(terminal.Terminal(), &after), 0);
    EXPECT_EQ(read, c.read);
    if (c.read) {
      EXPECT_EQ(mode, c.bitOn ? kConsoleProcessedMode : 0u);
    }
    EXPECT_EQ(answered, c.answered);
    EXPECT_TRUE(SameModes(before, after))
        << "lflag " << std::oct << before.c_lflag << " -> " << after.c_lflag << ", oflag "
        << before.c_oflag << " -> " << after.c_oflag;
  }
}

}  // namespace
}  // namespace rtl
