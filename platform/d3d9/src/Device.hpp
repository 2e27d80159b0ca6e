// The Direct3D 9 device over an OpenGL compatibility context in the window's
// SDL window. Rendering goes to a back buffer of its own (a framebuffer
// object), which Present copies to the window. The device keeps a shadow of
// its state (D3D9_STATE) and maps each state to OpenGL by a small function of
// its own (DeviceState*.cpp).
#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <memory>

#include <d3d9.h>

#include "Cursor.hpp"
#include "DeviceState.hpp"
#include "GlApi.hpp"
#include "LevelMemoryPool.hpp"

// Turns Direct3D 9 calls into OpenGL work through one object that holds the context, the render
// targets, the state and the current bindings. A draw checks its arguments, makes the context
// current, flushes the pending render states and passes the state record with its vertex and index
// sources to the pipeline. Clear borrows OpenGL state for its own ends and finishes with
// RestoreAfterCopy, so that the next draw finds the device's state again. Buffers are bound by
// plain pointer, so ForgetObject must hear of a destroyed buffer before a later draw could use it.
struct SDL_Window;

namespace d3d9 {

class Direct3D9;
class DrawPipeline;
class IndexBuffer;
class Surface;
class VertexBuffer;

// The layer casts IDirect3DDevice9 pointers straight to this class, as D3D9Layer_ReadCursorPixel
// does, so only devices made here may be passed to it.
class Device final : public IDirect3DDevice9 {
public:
    // Needed because the constructor is private. The parameters come by non-const reference, so
    // the caller's structure can be completed in place.
    static HRESULT Create(Direct3D9& d3d, UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                          D3DPRESENT_PARAMETERS& params, IDirect3DDevice9** device);

    // ---- IUnknown
    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObj) override;
    // The count starts at 1 for the creator, so a release is owed for the creation as well as for
    // each AddRef.
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    // ---- IDirect3DDevice9
    STDMETHOD(TestCooperativeLevel)() override;
    STDMETHOD_(UINT, GetAvailableTextureMem)() override;
    STDMETHOD(EvictManagedResources)() override;
    STDMETHOD(GetDirect3D)(IDirect3D9** ppD3D9) override;
    STDMETHOD(GetDeviceCaps)(D3DCAPS9* pCaps) override;
    STDMETHOD(GetDisplayMode)(UINT iSwapChain, D3DDISPLAYMODE* pMode) override;
    STDMETHOD(GetCreationParameters)(D3DDEVICE_CREATION_PARAMETERS* pParameters) override;
    STDMETHOD(SetCursorProperties)(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface9* pCursorBitmap) override;
    STDMETHOD_(void, SetCursorPosition)(int X, int Y, DWORD Flags) override;
    STDMETHOD_(BOOL, ShowCursor)(BOOL bShow) override;
    STDMETHOD(CreateAdditionalSwapChain)(D3DPRESENT_PARAMETERS* pPresentationParameters,
                                         IDirect3DSwapChain9** pSwapChain) override;
    STDMETHOD(GetSwapChain)(UINT iSwapChain, IDirect3DSwapChain9** pSwapChain) override;
    STDMETHOD_(UINT, GetNumberOfSwapChains)() override;
    STDMETHOD(Reset)(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
    STDMETHOD(Present)(CONST RECT* pSourceRect, CONST RECT* pDestRect, HWND hDestWindowOverride,
                       CONST RGNDATA* pDirtyRegion) override;
    STDMETHOD(GetBackBuffer)(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                             IDirect3DSurface9** ppBackBuffer) override;
    STDMETHOD(GetRasterStatus)(UINT iSwapChain, D3DRASTER_STATUS* pRasterStatus) override;
    STDMETHOD(SetDialogBoxMode)(BOOL bEnableDialogs) override;
    STDMETHOD_(void, SetGammaRamp)(UINT iSwapChain, DWORD Flags, CONST D3DGAMMARAMP* pRamp) override;
    STDMETHOD_(void, GetGammaRamp)(UINT iSwapChain, D3DGAMMARAMP* pRamp) override;
    STDMETHOD(CreateTexture)(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                             IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle) override;
    STDMETHOD(CreateVolumeTexture)(UINT Width, UINT Height, UINT Depth, UINT Levels, DWORD Usage,
                                   D3DFORMAT Format, D3DPOOL Pool, IDirect3DVolumeTexture9** ppVolumeTexture,
                                   HANDLE* pSharedHandle) override;
    STDMETHOD(CreateCubeTexture)(UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                 IDirect3DCubeTexture9** ppCubeTexture, HANDLE* pSharedHandle) override;
    STDMETHOD(CreateVertexBuffer)(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                  IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle) override;
    STDMETHOD(CreateIndexBuffer)(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                 IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle) override;
    STDMETHOD(CreateRenderTarget)(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                                  DWORD MultisampleQuality, BOOL Lockable, IDirect3DSurface9** ppSurface,
                                  HANDLE* pSharedHandle) override;
    STDMETHOD(CreateDepthStencilSurface)(UINT Width, UINT Height, D3DFORMAT Format,
                                         D3DMULTISAMPLE_TYPE MultiSample, DWORD MultisampleQuality, BOOL Discard,
                                         IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle) override;
    STDMETHOD(UpdateSurface)(IDirect3DSurface9* pSourceSurface, CONST RECT* pSourceRect,
                             IDirect3DSurface9* pDestinationSurface, CONST POINT* pDestPoint) override;
    STDMETHOD(UpdateTexture)(IDirect3DBaseTexture9* pSourceTexture,
                             IDirect3DBaseTexture9* pDestinationTexture) override;
    STDMETHOD(GetRenderTargetData)(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface) override;
    STDMETHOD(GetFrontBufferData)(UINT iSwapChain, IDirect3DSurface9* pDestSurface) override;
    STDMETHOD(StretchRect)(IDirect3DSurface9* pSourceSurface, CONST RECT* pSourceRect,
                           IDirect3DSurface9* pDestSurface, CONST RECT* pDestRect,
                           D3DTEXTUREFILTERTYPE Filter) override;
    STDMETHOD(ColorFill)(IDirect3DSurface9* pSurface, CONST RECT* pRect, D3DCOLOR color) override;
    STDMETHOD(CreateOffscreenPlainSurface)(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                           IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle) override;
    STDMETHOD(SetRenderTarget)(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget) override;
    STDMETHOD(GetRenderTarget)(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget) override;
    STDMETHOD(SetDepthStencilSurface)(IDirect3DSurface9* pNewZStencil) override;
    STDMETHOD(GetDepthStencilSurface)(IDirect3DSurface9** ppZStencilSurface) override;
    STDMETHOD(BeginScene)() override;
    STDMETHOD(EndScene)() override;
    // Asking for depth or stencil without the automatic depth surface refuses the whole call,
    // colour included, before anything is cleared.
    STDMETHOD(Clear)(DWORD Count, CONST D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                     DWORD Stencil) override;
    STDMETHOD(SetTransform)(D3DTRANSFORMSTATETYPE State, CONST D3DMATRIX* pMatrix) override;
    STDMETHOD(GetTransform)(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override;
    STDMETHOD(MultiplyTransform)(D3DTRANSFORMSTATETYPE State, CONST D3DMATRIX* pMatrix) override;
    STDMETHOD(SetViewport)(CONST D3DVIEWPORT9* pViewport) override;
    STDMETHOD(GetViewport)(D3DVIEWPORT9* pViewport) override;
    STDMETHOD(SetMaterial)(CONST D3DMATERIAL9* pMaterial) override;
    STDMETHOD(GetMaterial)(D3DMATERIAL9* pMaterial) override;
    STDMETHOD(SetLight)(DWORD Index, CONST D3DLIGHT9* pLight) override;
    STDMETHOD(GetLight)(DWORD Index, D3DLIGHT9* pLight) override;
    STDMETHOD(LightEnable)(DWORD Index, BOOL Enable) override;
    STDMETHOD(GetLightEnable)(DWORD Index, BOOL* pEnable) override;
    STDMETHOD(SetClipPlane)(DWORD Index, CONST float* pPlane) override;
    STDMETHOD(GetClipPlane)(DWORD Index, float* pPlane) override;
    STDMETHOD(SetRenderState)(D3DRENDERSTATETYPE State, DWORD Value) override;
    STDMETHOD(GetRenderState)(D3DRENDERSTATETYPE State, DWORD* pValue) override;
    STDMETHOD(CreateStateBlock)(D3DSTATEBLOCKTYPE Type, IDirect3DStateBlock9** ppSB) override;
    STDMETHOD(BeginStateBlock)() override;
    STDMETHOD(EndStateBlock)(IDirect3DStateBlock9** ppSB) override;
    STDMETHOD(SetClipStatus)(CONST D3DCLIPSTATUS9* pClipStatus) override;
    STDMETHOD(GetClipStatus)(D3DCLIPSTATUS9* pClipStatus) override;
    STDMETHOD(GetTexture)(DWORD Stage, IDirect3DBaseTexture9** ppTexture) override;
    STDMETHOD(SetTexture)(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
    STDMETHOD(GetTextureStageState)(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) override;
    STDMETHOD(SetTextureStageState)(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    STDMETHOD(GetSamplerState)(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) override;
    STDMETHOD(SetSamplerState)(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;
    STDMETHOD(ValidateDevice)(DWORD* pNumPasses) override;
    STDMETHOD(SetPaletteEntries)(UINT PaletteNumber, CONST PALETTEENTRY* pEntries) override;
    STDMETHOD(GetPaletteEntries)(UINT PaletteNumber, PALETTEENTRY* pEntries) override;
    STDMETHOD(SetCurrentTexturePalette)(UINT PaletteNumber) override;
    STDMETHOD(GetCurrentTexturePalette)(UINT* PaletteNumber) override;
    STDMETHOD(SetScissorRect)(CONST RECT* pRect) override;
    STDMETHOD(GetScissorRect)(RECT* pRect) override;
    STDMETHOD(SetSoftwareVertexProcessing)(BOOL bSoftware) override;
    STDMETHOD_(BOOL, GetSoftwareVertexProcessing)() override;
    STDMETHOD(SetNPatchMode)(float nSegments) override;
    STDMETHOD_(float, GetNPatchMode)() override;
    // Takes its vertices from stream 0 only; a missing buffer or a stride of 0 is an invalid call.
    STDMETHOD(DrawPrimitive)(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) override;
    // BaseVertexIndex is signed, unlike the other indices and counts, and may be negative as long
    // as adding MinVertexIndex brings it to 0 or more.
    STDMETHOD(DrawIndexedPrimitive)(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex,
                                    UINT NumVertices, UINT startIndex, UINT primCount) override;
    // Afterwards stream 0 is unset, so a DrawPrimitive that follows needs a new SetStreamSource or
    // is refused.
    STDMETHOD(DrawPrimitiveUP)(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                               CONST void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override;
    // Also drops the index binding, so both stream 0 and the indices must be set again before
    // DrawIndexedPrimitive.
    STDMETHOD(DrawIndexedPrimitiveUP)(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                      UINT PrimitiveCount, CONST void* pIndexData, D3DFORMAT IndexDataFormat,
                                      CONST void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override;
    STDMETHOD(ProcessVertices)(UINT SrcStartIndex, UINT DestIndex, UINT VertexCount,
                               IDirect3DVertexBuffer9* pDestBuffer, IDirect3DVertexDeclaration9* pVertexDecl,
                               DWORD Flags) override;
    STDMETHOD(CreateVertexDeclaration)(CONST D3DVERTEXELEMENT9* pVertexElements,
                                       IDirect3DVertexDeclaration9** ppDecl) override;
    STDMETHOD(SetVertexDeclaration)(IDirect3DVertexDeclaration9* pDecl) override;
    STDMETHOD(GetVertexDeclaration)(IDirect3DVertexDeclaration9** ppDecl) override;
    STDMETHOD(SetFVF)(DWORD FVF) override;
    STDMETHOD(GetFVF)(DWORD* pFVF) override;
    STDMETHOD(CreateVertexShader)(CONST DWORD* pFunction, IDirect3DVertexShader9** ppShader) override;
    STDMETHOD(SetVertexShader)(IDirect3DVertexShader9* pShader) override;
    STDMETHOD(GetVertexShader)(IDirect3DVertexShader9** ppShader) override;
    STDMETHOD(SetVertexShaderConstantF)(UINT StartRegister, CONST float* pConstantData,
                                        UINT Vector4fCount) override;
    STDMETHOD(GetVertexShaderConstantF)(UINT StartRegister, float* pConstantData, UINT Vector4fCount) override;
    STDMETHOD(SetVertexShaderConstantI)(UINT StartRegister, CONST int* pConstantData, UINT Vector4iCount) override;
    STDMETHOD(GetVertexShaderConstantI)(UINT StartRegister, int* pConstantData, UINT Vector4iCount) override;
    STDMETHOD(SetVertexShaderConstantB)(UINT StartRegister, CONST BOOL* pConstantData, UINT BoolCount) override;
    STDMETHOD(GetVertexShaderConstantB)(UINT StartRegister, BOOL* pConstantData, UINT BoolCount) override;
    // Binding adds no reference, so a program may release a buffer while it is bound; ForgetObject
    // then has to clear the binding. Streams 0 to 15 are accepted.
    STDMETHOD(SetStreamSource)(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                               UINT Stride) override;
    // All three outputs are required. A buffer handed out carries a new reference, and an unset
    // stream gives null.
    STDMETHOD(GetStreamSource)(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData, UINT* pOffsetInBytes,
                               UINT* pStride) override;
    STDMETHOD(SetStreamSourceFreq)(UINT StreamNumber, UINT Setting) override;
    STDMETHOD(GetStreamSourceFreq)(UINT StreamNumber, UINT* pSetting) override;
    STDMETHOD(SetIndices)(IDirect3DIndexBuffer9* pIndexData) override;
    STDMETHOD(GetIndices)(IDirect3DIndexBuffer9** ppIndexData) override;
    STDMETHOD(CreatePixelShader)(CONST DWORD* pFunction, IDirect3DPixelShader9** ppShader) override;
    STDMETHOD(SetPixelShader)(IDirect3DPixelShader9* pShader) override;
    STDMETHOD(GetPixelShader)(IDirect3DPixelShader9** ppShader) override;
    STDMETHOD(SetPixelShaderConstantF)(UINT StartRegister, CONST float* pConstantData,
                                       UINT Vector4fCount) override;
    STDMETHOD(GetPixelShaderConstantF)(UINT StartRegister, float* pConstantData, UINT Vector4fCount) override;
    STDMETHOD(SetPixelShaderConstantI)(UINT StartRegister, CONST int* pConstantData, UINT Vector4iCount) override;
    STDMETHOD(GetPixelShaderConstantI)(UINT StartRegister, int* pConstantData, UINT Vector4iCount) override;
    STDMETHOD(SetPixelShaderConstantB)(UINT StartRegister, CONST BOOL* pConstantData, UINT BoolCount) override;
    STDMETHOD(GetPixelShaderConstantB)(UINT StartRegister, BOOL* pConstantData, UINT BoolCount) override;
    STDMETHOD(DrawRectPatch)(UINT Handle, CONST float* pNumSegs, CONST D3DRECTPATCH_INFO* pRectPatchInfo) override;
    STDMETHOD(DrawTriPatch)(UINT Handle, CONST float* pNumSegs, CONST D3DTRIPATCH_INFO* pTriPatchInfo) override;
    STDMETHOD(DeletePatch)(UINT Handle) override;
    STDMETHOD(CreateQuery)(D3DQUERYTYPE Type, IDirect3DQuery9** ppQuery) override;

    // ---- the layer's own
    // Makes the device's context current on the calling thread when it is not.
    void MakeCurrent();
    // Draw calls on a lost device still check their arguments, then answer D3D_OK without touching
    // OpenGL.
    bool IsLost() const { return m_Lost; }
    void Lose() { m_Lost = true; }
    // Adds a signed change, so what an object adds when made it has to take away when destroyed.
    // Direct3D wants default pool objects gone before a reset, which a count out of balance would
    // misreport.
    void TrackDefaultPool(int change) { m_DefaultPoolObjects += change; }
    // Applies a whole state record, as a state block does.
    void ApplyState(const D3D9_STATE& state);
    // Read-only, because a write past the setters would change the record without OpenGL hearing
    // of it.
    const D3D9_STATE& State() const { return m_State; }
    // The device keeps ownership and no reference is added, so the pointer is not to be released
    // and is void once the back buffer is replaced.
    Surface* BackBuffer() const { return m_BackBuffer.get(); }
    // A framebuffer for copies, bound, with only the given colour surface attached.
    GLuint AttachForCopy(const Surface& surface);
    // Gives OpenGL back the framebuffer and the states a copy or a clear changed.
    void RestoreAfterCopy();
    // An object of the device is being destroyed: bindings of it go (DeviceDraw.cpp).
    void ForgetObject(const void* object);
    const Cursor& HardwareCursor() const { return m_Cursor; }
    // Memory of texture levels, handed from released textures to new ones.
    LevelMemoryPool& LevelMemory() { return m_LevelMemory; }

private:
    // Cannot return an HRESULT, so whatever may fail belongs in Initialize.
    Device(Direct3D9& d3d, UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags);
    // Private, so outside code cannot delete a device past its reference count. The body must
    // stand where Surface and DrawPipeline are complete types, as the unique_ptr members holding
    // them are destroyed with it.
    ~Device();

    HRESULT Initialize(D3DPRESENT_PARAMETERS& params);
    // Checks and completes presentation parameters (zero sizes, unknown format).
    HRESULT CompleteParameters(D3DPRESENT_PARAMETERS& params) const;
    HRESULT ApplyDisplayMode(const D3DPRESENT_PARAMETERS& params);
    // Takes the parameters as const, so sizes of 0 must have been filled in by CompleteParameters
    // first.
    HRESULT CreateSwapBuffers(const D3DPRESENT_PARAMETERS& params);
    void BindRenderTargets();
    // A full-screen device is lost once its window has lost activation.
    bool FocusLost();
    // Whether a lost device may be reset: its window is active and not minimised.
    bool WindowUsable() const;

    // One function per state (DeviceStateApply.cpp); ApplyAllStates tells
    // OpenGL the whole shadow, after creation and Reset. A render state set
    // reaches OpenGL at the next draw, and only when it differs from what
    // OpenGL was told last: a state set and put back between two draws (as a
    // state saver does around each of its draws) costs OpenGL nothing.
    // ApplyRenderState tells OpenGL the state at once, as after a copy or a
    // clear that changed it.
    void ApplyRenderState(D3DRENDERSTATETYPE state);
    // Takes an index into the state arrays, which must be below RenderStateCount.
    void ChangeRenderState(std::size_t state);
    // Needs the context current, so each draw calls it after MakeCurrent and before the pipeline
    // draws.
    void ApplyPendingRenderStates();
    // Covers states that OpenGL may not hold at all yet, such as in a new context, where comparing
    // with what it was told last would mislead.
    void ApplyAllStates();
    void ApplyViewport();
    // Clear borrows the scissor test for its own rectangles, so the program's rectangle has to be
    // told again afterwards.
    void ApplyScissorRect();
    // Direct3D counts y from the top and OpenGL from the bottom, so the height turns one into the
    // other: in a target 480 high, a rectangle from 100 to 300 starts at 480 - 300 = 180.
    UINT RenderTargetHeight() const;

    // Atomic, so AddRef and Release may come from different threads without losing a count.
    std::atomic<ULONG> m_Refs{1};
    // A C++ reference holds no count by itself and cannot be reseated, so the Direct3D9 object has
    // to outlive the device's use of it.
    Direct3D9& m_D3d;
    D3DDEVICE_CREATION_PARAMETERS m_Creation;
    D3DPRESENT_PARAMETERS m_Params{};
    HWND m_Window = nullptr;
    // SDL_Window is opaque here, so the shared_ptr has to be made with a deleter such as SDL's own
    // destroy function; a plain delete is impossible. Sharing keeps the window alive while any
    // holder remains.
    std::shared_ptr<SDL_Window> m_Sdl;
    void* m_Context = nullptr;
    GLuint m_Framebuffer = 0;
    // Separate from m_Framebuffer, so a copy can attach its surface without disturbing the
    // attachments used for drawing.
    GLuint m_CopyFramebuffer = 0;
    std::unique_ptr<Surface> m_BackBuffer;
    // Null when the device has no depth surface of its own; Clear then refuses depth and stencil.
    std::unique_ptr<Surface> m_AutoDepthStencil;
    // Passed whole to the pipeline by each draw, and the source of the viewport to which Clear
    // keeps.
    D3D9_STATE m_State;
    // The render states as OpenGL was last told them, and those set since.
    std::array<DWORD, RenderStateCount> m_GlRenderStates{};
    // One bit per state can tell whether it is already waiting, without a search through the list.
    std::bitset<RenderStateCount> m_PendingRenderStates;
    // Holds state indices in its first m_PendingCount places, so a flush can visit what was set
    // and not the whole range of states. There is room for each state once, so none may be entered
    // twice between flushes.
    std::array<std::size_t, RenderStateCount> m_PendingList{};
    std::size_t m_PendingCount = 0;
    bool m_InScene = false;
    bool m_Lost = false;
    bool m_FullScreen = false;
    unsigned m_Deactivations = 0;
    int m_DefaultPoolObjects = 0;
    BOOL m_SoftwareVertexProcessing = FALSE;
    Cursor m_Cursor;
    LevelMemoryPool m_LevelMemory;

    // ---- drawing (DeviceDraw.cpp, DrawPipeline*.cpp)
    struct STREAM_SOURCE {
        // Not owned and without a reference; null marks the stream as unset.
        VertexBuffer* buffer = nullptr;
        // In bytes from the start of the buffer to vertex 0: with offset 64 and stride 20, vertex
        // 3 begins at byte 64 + 3 * 20 = 124.
        UINT offset = 0;
        UINT stride = 0;
    };
    std::array<STREAM_SOURCE, 16> m_Streams{};
    IndexBuffer* m_Indices = nullptr;
    // Null until made, which ForgetObject allows for; the draws do not test it, so it must exist
    // before the first one reaches OpenGL. Declared last, it is destroyed first, before the
    // surfaces above.
    std::unique_ptr<DrawPipeline> m_Pipeline;
};

} // namespace d3d9
