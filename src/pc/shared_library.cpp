#include "pc/shared_library.h"

#include <dlfcn.h>

namespace pc {

SharedLibrary::SharedLibrary(const char* soname) : handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

// A library once loaded stays for the whole run: its functions may be in use until the end.
SharedLibrary::~SharedLibrary() = default;

void* SharedLibrary::symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

}  // namespace pc
