#include "testing/process_fixture.h"

#include <utility>

namespace jetzt_testing {
namespace {
std::function<int()>* g_body = nullptr;
int CallBody() { return (*g_body)(); }
}  // namespace

int RunInProcess(FakeOs& os, std::function<int()> body, const rtl::Module* modules,
                 std::size_t moduleCount) {
  g_body = &body;
  int status = rtl::RunProcess(os, modules, moduleCount, CallBody);
  g_body = nullptr;
  return status;
}

}  // namespace jetzt_testing
