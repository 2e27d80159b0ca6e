/*
 * Builds the list of recipes once, on the first call, by letting each painter family append to one
 * vector, and turns file names into seeds.
 */
#include "tools/texgen/TextureCatalog.hpp"

namespace texgen {

const std::vector<TEXTURE_RECIPE>& TextureCatalog()
{
    static const std::vector<TEXTURE_RECIPE> catalog = [] {
        std::vector<TEXTURE_RECIPE> all;
        AddCreatureSkins(all);
        AddItemSkins(all);
        AddSkins(all);
        AddWorldTextures(all);
        AddBackgrounds(all);
        AddInterface(all);
        AddParticles(all);
        AddShadow(all);
        return all;
    }();
    return catalog;
}

std::uint32_t NameSeed(const std::string& name)
{
    // FNV-1a in 32 bits; the unsigned cast stops bytes above 127 from sign-extending.
    std::uint32_t h = 2166136261u;
    for (const char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

} // namespace texgen
