#include "game/core/TypeExtension.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace SDK::Extensions {

std::string TypeExtension::QualifiedName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // A failed demangle still gives a stable, if ugly, name rather than nothing.
    return (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace SDK::Extensions
