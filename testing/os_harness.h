// One side of the contract of rtl::Os (runtime/os_contract_test.cc): an
// operating system, and a way to lead its standard output to a closed
// handle, a file or a pipe. One harness drives the system the tests run
// on (posix/os_harness.cc, win32/os_harness.cc), one the fake.
#pragma once

#include <memory>
#include <string>

#include "runtime/os.h"

namespace jetzt_testing {

enum class OutputTarget { Closed, File, Pipe, PipeWithoutReader };

class OsHarness {
 public:
  virtual ~OsHarness() = default;

  virtual rtl::Os& System() = 0;

  // Leads standard output to target and starts the system anew. Until
  // Restore, nothing the test itself prints may be expected to show.
  virtual void LeadOutputTo(OutputTarget target) = 0;

  // What has reached the file or the pipe.
  virtual std::string Received() = 0;

  // Puts the process's own standard output back and starts the system
  // anew.
  virtual void Restore() = 0;

  // Starts the system under a locale the environment names; false where
  // the side cannot (then the test is skipped) or the locale is missing.
  virtual bool StartWithLocale(const char* name) {
    (void)name;
    return false;
  }

  // True where the side starts with German names (de_DE): then every
  // locale item in range must answer, with the name of its place.
  virtual bool HasGermanNames() const { return false; }

  // The locale a side needs and the system lacks; null where none is.
  virtual const char* MissingLocale() const { return nullptr; }
};

// The system the tests run on, and the fake.
std::unique_ptr<OsHarness> SystemHarness();
// The system the tests run on, started under de_DE.UTF-8 (LC_ALL); null
// where the system takes its locale from the user's settings (Windows).
std::unique_ptr<OsHarness> GermanSystemHarness();
std::unique_ptr<OsHarness> FakeHarness();

}  // namespace jetzt_testing
