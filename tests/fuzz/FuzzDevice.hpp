// The headless window and device the Direct3D readers create their objects
// on, made once for the process and kept as frame::Dev.
#pragma once

#include <d3d9.h>

namespace fuzz {

IDirect3DDevice9* Device();

} // namespace fuzz
