// Every texture of the game data, by its file name under "Textures", with the
// function that paints it. Each picture is a pure function of its name.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/assetlib/Image.hpp"

namespace texgen {

using assetlib::Image;

struct TEXTURE_RECIPE {
    std::string FileName;                           // "Hero.png", "EnvCube.dds"
    std::function<Image()> Paint;                   // plain textures
    std::function<std::array<Image, 6>()> PaintCube; // cube textures instead
};

const std::vector<TEXTURE_RECIPE>& TextureCatalog();
// The seed of a picture: a hash of its file name.
std::uint32_t NameSeed(const std::string& name);

// The painters, one file per family.
void AddCreatureSkins(std::vector<TEXTURE_RECIPE>& catalog);
void AddItemSkins(std::vector<TEXTURE_RECIPE>& catalog);
void AddSkins(std::vector<TEXTURE_RECIPE>& catalog);
void AddWorldTextures(std::vector<TEXTURE_RECIPE>& catalog);
void AddBackgrounds(std::vector<TEXTURE_RECIPE>& catalog);
void AddInterface(std::vector<TEXTURE_RECIPE>& catalog);
void AddParticles(std::vector<TEXTURE_RECIPE>& catalog);
void AddShadow(std::vector<TEXTURE_RECIPE>& catalog);

} // namespace texgen
