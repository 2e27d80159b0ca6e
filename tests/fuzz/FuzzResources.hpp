// Stand-ins for the resources the game's definition file names: every texture
// and mesh of "Resources.dat" under its own name, all over one small texture
// and one small mesh written into the scratch game data, so that a reader
// that takes them by name finds them.
#pragma once

#include <string>

namespace fuzz {

// The resource manager as res::g_ResManager, with the stand-ins, made once.
void MakeStandInResources();

// The text of one of the game's own data sources, e.g. "Particles.dat".
std::wstring LoadGameDataSource(const std::wstring& name);

} // namespace fuzz
