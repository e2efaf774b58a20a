/*
 * Plays the output targets on the fake without a real handle: each becomes a file kind and a
 * failure switch, a new start follows, and Received reads the fake's own record.
 */
#include <memory>

#include "testing/fake_os.h"
#include "testing/os_harness.h"

namespace jetzt_testing {
namespace {

class FakeHarness final : public OsHarness {
 public:
  FakeHarness() { os_.UseGermanWindowsLocale(); }

  rtl::Os& System() override { return os_; }

  void LeadOutputTo(OutputTarget target) override {
    os_.written[1].clear();
    os_.failAllOutputWrites = false;
    switch (target) {
      case OutputTarget::Closed:
        os_.fileKind[1] = rtl::FileKind::Unknown;
        break;
      case OutputTarget::File:
        os_.fileKind[1] = rtl::FileKind::Disk;
        break;
      case OutputTarget::Pipe:
        os_.fileKind[1] = rtl::FileKind::Pipe;
        break;
      case OutputTarget::PipeWithoutReader:
        os_.fileKind[1] = rtl::FileKind::Pipe;
        os_.failAllOutputWrites = true;
        os_.failError = rtl::kErrorNoData;
        break;
    }
    os_.Startup();
  }

  std::string Received() override { return os_.written[1]; }

  // No real handle was moved, so a working disk file is the resting state; this empties the
  // record, so call Received first.
  void Restore() override { LeadOutputTo(OutputTarget::File); }

  bool HasGermanNames() const override { return true; }

 private:
  FakeOs os_;
};

}  // namespace

// The keyword class picks the type over this function of the same name.
std::unique_ptr<OsHarness> FakeHarness() { return std::make_unique<class FakeHarness>(); }

}  // namespace jetzt_testing
