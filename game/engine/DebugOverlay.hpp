// Coloured 3D lines, triangles and text labels collected during a frame and
// drawn over the scene through a camera, then forgotten. The model viewer
// shows a mesh's bounding box, axes and grid with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <d3d9.h>

#include "Common/MathTypes.hpp"

class Camera;

class DebugOverlay {
public:
    // Hardware vertex of D3DFVF_XYZ | D3DFVF_DIFFUSE, world space.
    struct Vertex {
        float x, y, z;
        D3DCOLOR color;
    };
    struct LABEL {
        common::VEC3 Position;
        D3DCOLOR Color;
        std::wstring Text;
    };

    DebugOverlay() = default;
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    // The camera of the next Render; empties the lists.
    void Clear(Camera* camera);
    // A label at the midpoint when the text is not empty.
    void AddLine(const common::VEC3& start, const common::VEC3& end, D3DCOLOR color, const std::wstring& label);
    // The twelve edges; a label at the centre when the text is not empty.
    void AddBox(const common::AABB& box, D3DCOLOR color, const std::wstring& label);
    void AddTriangle(const common::VEC3& a, const common::VEC3& b, const common::VEC3& c, D3DCOLOR color);
    // On g_DebugOverlay, without a label.
    static void AddGlobalLine(const common::VEC3& start, const common::VEC3& end, D3DCOLOR color);
    static void AddGlobalBox(const common::AABB& box, D3DCOLOR color);
    // Triangles, then lines, over what is drawn; then empties the lists. Without
    // a camera nothing is drawn.
    void Render();

    // Where a label's text starts, in 2D units: the projected point moved by
    // (4, 4); false for a point in front of the near plane or beyond the far one.
    static bool GetLabelPosition(Camera& camera, const common::VEC3& position, float& x, float& y);

    Camera* GetCamera() const { return m_Camera; }
    const std::vector<Vertex>& GetTriangles() const { return m_Triangles; }
    const std::vector<Vertex>& GetLines() const { return m_Lines; }
    const std::vector<LABEL>& GetLabels() const { return m_Labels; }

private:
    Camera* m_Camera = nullptr;
    std::vector<Vertex> m_Triangles;
    std::vector<Vertex> m_Lines;
    std::vector<LABEL> m_Labels;
};

// From the application's OnCreate to its OnDestroy.
extern DebugOverlay* g_DebugOverlay;
