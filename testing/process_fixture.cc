#include "testing/process_fixture.h"

namespace jetzt_testing {

int RunInProcess(FakeOs& os, const std::function<int()>& body, const rtl::Module* modules,
                 std::size_t moduleCount) {
  return rtl::RunProcess(os, modules, moduleCount, body);
}

}  // namespace jetzt_testing
