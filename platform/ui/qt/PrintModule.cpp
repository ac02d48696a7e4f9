#include "platform/ui/print/PrintModule.h"

#include "platform/core/LazyLibrary.h"

namespace {
struct TPrintModuleLibrary {
    TLazyLibrary lib{"libpictavo_print_qt", TLazyLibrary::ProgramModule(kPrintModuleFile)};
    const TPrintModule* table = lib.Function<TPrintModuleEntry>(kPrintModuleEntry)();
};
}  // namespace

const TPrintModule& PrintModule() { return *LazyTable<TPrintModuleLibrary>().table; }
