/*
 * Turns the compiler's encoded class name into readable wide text.
 */
#include "game/res/TypeName.hpp"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

#include "Common/Strings.hpp"

namespace res {

std::wstring TypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free must release it.
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          std::free);
    // If demangling fails, the encoded name is used.
    return common::AnsiToWide(status == 0 ? demangled.get() : type.name());
}

} // namespace res
