// The one surface every screen draws on in 2D: filled rectangles, frames of
// sprites and text, in the framework's 2D space. Quads are batched into one
// indexed draw per sprite; text goes straight to the D3DX font.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/MathTypes.hpp"
#include "game/frame/IFrameObject.hpp"
#include "game/gfx2d/Sprite.hpp"
#include "game/gfx2d/Vertex.hpp"
#include "game/res/D3dFont.hpp"

namespace gfx2d {

class Canvas : public frame::IFrameObject {
public:
    // What the pending batch holds.
    enum Action : int { ACTION_NONE = 0, ACTION_QUADS = 1, ACTION_TEXT = 2 };

    // The most quads one batch holds: 16-bit indices address 65536 vertices.
    static constexpr std::uint32_t MAX_BATCH_QUADS = 16384;

    Canvas() = default;
    ~Canvas() override = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void OnDestroy() override { DropBatch(); }
    void OnLostDevice() override { DropBatch(); }

    // For quads added from now on; a colour's own alpha is replaced by the alpha stack's.
    void SetColor(std::uint32_t color) { m_Color = color; }
    void SetSprite(Sprite* sprite)
    {
        if (sprite != m_Sprite && m_Action == ACTION_QUADS) {
            EndAction();
            m_Action = ACTION_NONE;
        }
        m_Sprite = sprite;
    }
    void SetFont(res::D3dFont* font)
    {
        if (font != m_Font && m_Action == ACTION_TEXT) {
            EndAction();
            m_Action = ACTION_NONE;
        }
        m_Font = font;
    }

    void PushAlpha(float alpha) { m_Alphas.push_back(m_Alphas.empty() ? alpha : alpha * m_Alphas.back()); }
    void PopAlpha();
    // The translation of everything drawn from now on; pushes do not add up.
    void PushOffset(float x, float y) { m_Offsets.push_back({x, y}); }
    void PopOffset();
    // The rectangle moved by the current offset, cut to the current clip.
    void PushClipRect(const common::RECTF& rect);
    void PopClipRect();

    // The device state of 2D drawing and the 2D projection.
    void BeginFrame();
    // Rectangles in 2D space before the offset; frame numbers as ComplexFrame.hpp gives them.
    void DrawRect(const common::RECTF& rect, std::uint32_t frame);
    // The format is a D3DX DrawText mask; the length goes to the font unchanged.
    void DrawText_(const common::RECTF& rect, unsigned long format, const wchar_t* text, unsigned int length);
    // Sends the pending quads.
    void EndAction();
    void BeginAction() {}
    // Sends the pending quads and leaves no action running, for drawing that
    // borrows the canvas outside the screens' 2D pass.
    void ResetAction()
    {
        EndAction();
        m_Action = ACTION_NONE;
    }

    std::uint32_t GetColor() const { return m_Color; }
    Sprite* GetSprite() const { return m_Sprite; }
    res::D3dFont* GetFont() const { return m_Font; }
    Action GetAction() const { return m_Action; }
    std::uint32_t GetQuadCount() const { return m_QuadCount; }
    const std::vector<Vertex>& GetVertices() const { return m_Vertices; }
    const std::vector<std::uint16_t>& GetIndices() const { return m_Indices; }
    // The current clip, or null when nothing clips.
    const common::RECTF* GetClipRect() const;
    // The top of the alpha stack, 1 when it is empty.
    float GetAlpha() const { return m_Alphas.empty() ? 1.0f : m_Alphas.back(); }

private:
    struct OFFSET {
        float x, y;
    };

    void SwitchAction(Action action);
    // The current colour with the alpha stack's byte.
    D3DCOLOR ColorWithAlpha() const;
    OFFSET CurrentOffset() const;
    void AddQuad(Vertex (&quad)[4], const common::RECTF& bounds);
    void AddSpriteFrame(const common::RECTF& part, OFFSET offset, std::uint32_t frame, std::uint32_t flags,
                        float tileWidth, float tileHeight);
    void AddComplexFrame(const common::RECTF& rect, OFFSET offset, const ComplexFrame& frame);
    void DrawBatch();
    void DropBatch();
    // Logs the first pop of an empty stack only.
    void ReportEmptyPop(bool& reported, const wchar_t* stack);

    std::vector<common::RECTF> m_ClipRects;
    std::vector<bool> m_ClipFlags;
    std::vector<OFFSET> m_Offsets;
    std::vector<float> m_Alphas;
    std::uint32_t m_Color = 0xFFFFFFFF;
    Sprite* m_Sprite = nullptr;
    res::D3dFont* m_Font = nullptr;
    Action m_Action = ACTION_NONE;
    std::vector<Vertex> m_Vertices;
    std::vector<std::uint16_t> m_Indices;
    std::uint32_t m_QuadCount = 0;
    bool m_ReportedClipPop = false;
    bool m_ReportedOffsetPop = false;
    bool m_ReportedAlphaPop = false;
};

extern Canvas* g_Canvas;

} // namespace gfx2d
