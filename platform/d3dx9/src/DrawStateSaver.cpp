/*
 * Changes device state for a draw while recording what was there, and restores it in the
 * destructor. The three plain state setters read the old value and let Remember decide whether to
 * record it and whether the device needs the call at all. Texture, vertex format, shaders and
 * stream 0 are kept apart, as object pointers whose references the saver owns until it releases
 * them.
 */
#include "DrawStateSaver.hpp"

namespace d3dx {

namespace {

enum STATE_KIND { RENDER_STATE, STAGE_STATE, SAMPLER_STATE };

} // namespace

// The device pointer is kept without a reference, so the device must outlive the saver.
DrawStateSaver::DrawStateSaver(IDirect3DDevice9* device) : m_Device(device)
{
}

DrawStateSaver::~DrawStateSaver()
{
    // Runs backwards because a state set twice has two entries: going 1 to 2 to 3 records 1 and
    // then 2, and undoing 2 first leaves the original 1 in place.
    for (std::size_t i = m_SavedCount; i-- > 0;) {
        const SAVED& saved = m_Saved[i];
        switch (saved.kind) {
        case RENDER_STATE:
            m_Device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(saved.type), saved.value);
            break;
        case STAGE_STATE:
            m_Device->SetTextureStageState(saved.index, static_cast<D3DTEXTURESTAGESTATETYPE>(saved.type),
                                           saved.value);
            break;
        default:
            m_Device->SetSamplerState(saved.index, static_cast<D3DSAMPLERSTATETYPE>(saved.type), saved.value);
            break;
        }
    }
    // The flag, not the pointer, says whether to restore: a null texture is also a state to put
    // back. Release drops the reference GetTexture added.
    if (m_SavedTexture) {
        m_Device->SetTexture(0, m_Texture);
        if (m_Texture)
            m_Texture->Release();
    }
    if (m_VertexShader) {
        m_Device->SetVertexShader(m_VertexShader);
        m_VertexShader->Release();
    }
    if (m_PixelShader) {
        m_Device->SetPixelShader(m_PixelShader);
        m_PixelShader->Release();
    }
    // An FVF of 0 means a declaration was in use. Only one of the two is restored, since setting
    // either replaces the other.
    if (m_SavedFvf && m_Fvf != 0)
        m_Device->SetFVF(m_Fvf);
    else if (m_Declaration)
        m_Device->SetVertexDeclaration(m_Declaration);
    if (m_Declaration)
        m_Declaration->Release();
    if (m_SavedStream) {
        m_Device->SetStreamSource(0, m_Stream, m_StreamOffset, m_StreamStride);
        if (m_Stream)
            m_Stream->Release();
    }
}

bool DrawStateSaver::Remember(HRESULT got, int kind, DWORD index, DWORD type, DWORD old, DWORD value)
{
    // The result tells the caller whether to set the state, not whether it was recorded.
    if (FAILED(got))
        return true;
    if (old == value)
        return false;
    if (m_SavedCount < CAPACITY)
        m_Saved[m_SavedCount++] = SAVED{kind, index, type, old};
    return true;
}

void DrawStateSaver::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    DWORD old = 0;
    const HRESULT got = m_Device->GetRenderState(state, &old);
    if (Remember(got, RENDER_STATE, 0, state, old, value))
        m_Device->SetRenderState(state, value);
}

void DrawStateSaver::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    DWORD old = 0;
    const HRESULT got = m_Device->GetTextureStageState(stage, type, &old);
    if (Remember(got, STAGE_STATE, stage, type, old, value))
        m_Device->SetTextureStageState(stage, type, value);
}

void DrawStateSaver::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    DWORD old = 0;
    const HRESULT got = m_Device->GetSamplerState(sampler, type, &old);
    if (Remember(got, SAMPLER_STATE, sampler, type, old, value))
        m_Device->SetSamplerState(sampler, type, value);
}

void DrawStateSaver::SetTextureAndFvf(IDirect3DBaseTexture9* texture, DWORD fvf)
{
    // Once a read has succeeded, later calls leave the saved texture alone, so it remains the one
    // from before the saver.
    if (!m_SavedTexture && SUCCEEDED(m_Device->GetTexture(0, &m_Texture)))
        m_SavedTexture = true;
    m_Device->SetTexture(0, texture);

    if (!m_SavedFvf) {
        m_SavedFvf = SUCCEEDED(m_Device->GetFVF(&m_Fvf));
        if (!m_SavedFvf || m_Fvf == 0)
            if (FAILED(m_Device->GetVertexDeclaration(&m_Declaration)))
                m_Declaration = nullptr;
        if (FAILED(m_Device->GetVertexShader(&m_VertexShader)))
            m_VertexShader = nullptr;
        if (FAILED(m_Device->GetPixelShader(&m_PixelShader)))
            m_PixelShader = nullptr;
        // Shaders are unbound only where one was bound, which matches the destructor: a null
        // pointer there means nothing to restore.
        if (m_VertexShader)
            m_Device->SetVertexShader(nullptr);
        if (m_PixelShader)
            m_Device->SetPixelShader(nullptr);
    }
    m_Device->SetFVF(fvf);
}

void DrawStateSaver::KeepStream()
{
    // Must be called before the draw that disturbs stream 0, as it records whatever is bound at
    // that moment.
    if (!m_SavedStream)
        m_SavedStream = SUCCEEDED(m_Device->GetStreamSource(0, &m_Stream, &m_StreamOffset, &m_StreamStride));
}

} // namespace d3dx
