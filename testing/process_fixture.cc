#include "testing/process_fixture.h"

namespace jetzt_testing {
namespace {

// The body of the run in progress: the runtime takes a plain function as
// the main flow, and a test's body is any callable.
const std::function<int()>* g_body = nullptr;

int RunBody(rtl::Os&, const rtl::TFormatSettings&, rtl::StdOutputStream&, rtl::ExitProcedures&) {
  return (*g_body)();
}

}  // namespace

int RunInProcess(FakeOs& os, const std::function<int()>& body, const rtl::Module* modules,
                 std::size_t moduleCount) {
  const std::function<int()>* outer = g_body;
  g_body = &body;
  int status = rtl::RunProcess(os, modules, moduleCount, RunBody);
  g_body = outer;
  return status;
}

}  // namespace jetzt_testing
