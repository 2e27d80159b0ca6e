// Calls the device does not carry out: clip planes and clip status, recorded
// state blocks, vertex declarations, ProcessVertices, stream frequencies,
// volume textures, surface copies, render-target switches, shaders, patches,
// palettes, extra swap chains and moving the hardware cursor. Each fails with
// D3DERR_NOTAVAILABLE and changes nothing.
#include "Device.hpp"

namespace d3d9 {

// The one call here without a result: a caller gets no sign that the move was dropped, and the
// three arguments go unread.
void Device::SetCursorPosition(int, int, DWORD) {}
// The pointer behind the second argument is not written, not even to null. A caller has to test
// the HRESULT before it uses or releases what that pointer holds; the same goes for the calls
// below that would hand back an object.
HRESULT Device::CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS*, IDirect3DSwapChain9**) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::GetSwapChain(UINT, IDirect3DSwapChain9**) { return D3DERR_NOTAVAILABLE; }
// Agrees with GetDeviceCaps, whose TextureCaps leave out D3DPTEXTURECAPS_VOLUMEMAP, so a program
// that asks first knows not to call this.
HRESULT Device::CreateVolumeTexture(UINT, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DVolumeTexture9**,
                                    HANDLE*)
{
    return D3DERR_NOTAVAILABLE;
}
HRESULT Device::UpdateSurface(IDirect3DSurface9*, CONST RECT*, IDirect3DSurface9*, CONST POINT*)
{
    return D3DERR_NOTAVAILABLE;
}
// The destination surface keeps its old contents, so a caller that carries on after the failure
// would save those and not the screen.
HRESULT Device::GetFrontBufferData(UINT, IDirect3DSurface9*) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::StretchRect(IDirect3DSurface9*, CONST RECT*, IDirect3DSurface9*, CONST RECT*, D3DTEXTUREFILTERTYPE)
{
    return D3DERR_NOTAVAILABLE;
}
// No switch takes place, so drawing goes on into the target that was in use before. Code that
// renders to a texture has to stop on this failure, or its picture lands in that target.
HRESULT Device::SetRenderTarget(DWORD, IDirect3DSurface9*) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9*) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::SetClipPlane(DWORD, CONST float*) { return D3DERR_NOTAVAILABLE; }
// The floats behind the pointer stay as the caller left them, uninitialised if it never set them.
HRESULT Device::GetClipPlane(DWORD, float*) { return D3DERR_NOTAVAILABLE; }
// No recording begins. A caller that ignores the failure and goes on to set states is not filling
// a block, and EndStateBlock has none to give back.
HRESULT Device::BeginStateBlock() { return D3DERR_NOTAVAILABLE; }
HRESULT Device::EndStateBlock(IDirect3DStateBlock9**) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::SetClipStatus(CONST D3DCLIPSTATUS9*) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::GetClipStatus(D3DCLIPSTATUS9*) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::SetPaletteEntries(UINT, CONST PALETTEENTRY*) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::GetPaletteEntries(UINT, PALETTEENTRY*) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::SetCurrentTexturePalette(UINT) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::GetCurrentTexturePalette(UINT*) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::SetNPatchMode(float) { return D3DERR_NOTAVAILABLE; }
// Returns a number and not an HRESULT, so it has no way to fail. Direct3D takes a segment count
// below 1.0 as N-patches switched off, which agrees with SetNPatchMode turning down every request.
float Device::GetNPatchMode() { return 0.0f; }
HRESULT Device::ProcessVertices(UINT, UINT, UINT, IDirect3DVertexBuffer9*, IDirect3DVertexDeclaration9*, DWORD)
{
    return D3DERR_NOTAVAILABLE;
}
HRESULT Device::CreateVertexDeclaration(CONST D3DVERTEXELEMENT9*, IDirect3DVertexDeclaration9**)
{
    return D3DERR_NOTAVAILABLE;
}
// With declarations refused, the vertex layout has to come from the FVF code, which
// DrawPipeline::Draw turns into offsets through FvfLayoutOf.
HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9*) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::GetVertexDeclaration(IDirect3DVertexDeclaration9**) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::CreateVertexShader(CONST DWORD*, IDirect3DVertexShader9**) { return D3DERR_NOTAVAILABLE; }
// The argument is not looked at, so even null, which in Direct3D selects fixed-function
// processing, gets the failure.
HRESULT Device::SetVertexShader(IDirect3DVertexShader9*) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::GetVertexShader(IDirect3DVertexShader9**) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::SetVertexShaderConstantF(UINT, CONST float*, UINT) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::GetVertexShaderConstantF(UINT, float*, UINT) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::SetVertexShaderConstantI(UINT, CONST int*, UINT) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::GetVertexShaderConstantI(UINT, int*, UINT) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::SetVertexShaderConstantB(UINT, CONST BOOL*, UINT) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::GetVertexShaderConstantB(UINT, BOOL*, UINT) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::SetStreamSourceFreq(UINT, UINT) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::GetStreamSourceFreq(UINT, UINT*) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::CreatePixelShader(CONST DWORD*, IDirect3DPixelShader9**) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::SetPixelShader(IDirect3DPixelShader9*) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::GetPixelShader(IDirect3DPixelShader9**) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::SetPixelShaderConstantF(UINT, CONST float*, UINT) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::GetPixelShaderConstantF(UINT, float*, UINT) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::SetPixelShaderConstantI(UINT, CONST int*, UINT) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::GetPixelShaderConstantI(UINT, int*, UINT) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::SetPixelShaderConstantB(UINT, CONST BOOL*, UINT) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::GetPixelShaderConstantB(UINT, BOOL*, UINT) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::DrawRectPatch(UINT, CONST float*, CONST D3DRECTPATCH_INFO*) { return D3DERR_NOTAVAILABLE; }
HRESULT Device::DrawTriPatch(UINT, CONST float*, CONST D3DTRIPATCH_INFO*) { return D3DERR_NOTAVAILABLE; }
// No patch handle can exist to delete, since both patch draws above fail.
HRESULT Device::DeletePatch(UINT) { return D3DERR_NOTAVAILABLE; }

} // namespace d3d9
