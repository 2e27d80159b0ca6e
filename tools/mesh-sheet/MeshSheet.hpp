// Renders meshes into one contact-sheet picture: each in its own cell, seen
// from the front, to the right and above, lit by one directional light,
// animated meshes posed part-way through animation 0, wearing their skin
// texture when the game data has one and clay otherwise, and named below.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <d3d9.h>
#include <d3dx9.h>

#include "tools/headless/HeadlessDevice.hpp"

namespace meshsheet {

class MeshSheet {
public:
    // A hidden window and a device whose back buffer holds the whole sheet.
    MeshSheet(unsigned columns, unsigned rows, unsigned cellSize);
    ~MeshSheet();
    MeshSheet(const MeshSheet&) = delete;
    MeshSheet& operator=(const MeshSheet&) = delete;

    // Throws common::Error when the mesh file does not load.
    void Draw(unsigned cell, const std::string& name, const std::filesystem::path& meshFile,
              const std::filesystem::path& textureFile);
    void Save(const std::filesystem::path& pngFile);

private:
    // The sheet is drawn at twice its size and filtered down.
    static constexpr unsigned SUPERSAMPLE = 2;

    unsigned m_Columns, m_Rows, m_CellSize;
    headless::HeadlessDevice m_Host;
    ID3DXFont* m_Font = nullptr;

    IDirect3DDevice9* Device() const { return m_Host.Device(); }
    unsigned Width() const { return m_Columns * m_CellSize * SUPERSAMPLE; }
    unsigned Height() const { return m_Rows * m_CellSize * SUPERSAMPLE; }
};

} // namespace meshsheet
