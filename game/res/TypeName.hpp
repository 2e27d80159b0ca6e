// The readable name of a class for messages, such as "res::D3dTexture".
#pragma once

#include <string>
#include <typeinfo>

namespace res {

std::wstring TypeName(const std::type_info& type);

} // namespace res
