// One frame of 2,000 small indexed meshes with state changes between them
// (world matrix and texture factor every mesh, the texture every fourth,
// blending every tenth, culling every seventh), lit, fogged and textured:
// drawn through the Direct3D layer, and through the same OpenGL calls made
// directly on the layer's context. Each iteration is one frame, finished
// with glFinish, so the times compare the layer's cost per frame with the
// calls it makes. Runs one after the other drift with the machine's load by
// more than the layer costs, so the interleaved run draws both frame by frame
// in one loop and reports the layer's overhead over the direct calls.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>
#include <SDL.h>
#include <d3d9.h>
#include <d3d9_layer.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

namespace {

// Both paths loop over exactly this many meshes, and the scene's grid of 50 columns and 40 rows
// holds them with no two in the same cell.
constexpr int MeshCount = 2000;
// Mesh i draws shape i % 50, so the shared buffers hold 50 cubes: 1,200 vertices and 1,800
// indices.
constexpr int MeshShapes = 50;
constexpr int TextureCount = 4;
constexpr UINT Width = 640;
constexpr UINT Height = 480;

// Thirty-two bytes with the position at 0, the normal at 12 and the texture coordinates at 24. The
// FVF codes and the offsets given to OpenGL in DirectFrame both repeat this layout, so a changed
// field means changing them too.
struct VERTEX {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

// A cube of 24 vertices and 36 indices (relative to its first vertex), its size varied per shape.
void AppendCube(std::vector<VERTEX>& vertices, std::vector<WORD>& indices, float size)
{
    struct FACE {
        float n[3], a[3], b[3];
    };
    // For each face n is the outward normal, and a and b are the directions of its edges. In all
    // six rows a x b equals -n, so the faces wind the same way and culling treats them alike; a
    // new row has to keep that.
    static constexpr FACE Faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}};
    for (const FACE& f : Faces)
        for (int corner = 0; corner < 4; ++corner) {
            // The corners go round the face: (s, t) is (-1, -1), (1, -1), (1, 1), (-1, 1). The
            // index pattern below relies on this order to split the quad along its 0-2 diagonal.
            const float s = corner == 1 || corner == 2 ? 1.0f : -1.0f;
            const float t = corner >= 2 ? 1.0f : -1.0f;
            VERTEX v{};
            // The normal moves the corner out to the face and s and t spread it along the edges,
            // so size is half the cube's edge. Face 0, corner 2 at size 0.05 gives (0.05, 0.05,
            // -0.05).
            v.x = (f.n[0] + s * f.a[0] + t * f.b[0]) * size;
            v.y = (f.n[1] + s * f.a[1] + t * f.b[1]) * size;
            v.z = (f.n[2] + s * f.a[2] + t * f.b[2]) * size;
            v.nx = f.n[0];
            v.ny = f.n[1];
            v.nz = f.n[2];
            v.u = (s + 1.0f) * 0.5f;
            v.v = (t + 1.0f) * 0.5f;
            vertices.push_back(v);
        }
    for (WORD face = 0; face < 6; ++face) {
        // Face 5 gives q = 20 and the indices 20, 21, 22, 20, 22, 23. No offset for the vertices
        // already in the buffer is added, because each draw passes shape * 24 as its base vertex.
        const WORD q = static_cast<WORD>(face * 4);
        for (int i : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<WORD>(q + i));
    }
}

D3DMATRIX Identity()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// Entry (i, j) is row i of a times column j of b. With Direct3D's row vectors the product applies
// a first and then b, so world comes before view in the call.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

// SetRenderState takes a DWORD even where the state is a float, so the bits are passed on
// unconverted: 5.0f becomes 0x40A00000. A cast would give the integer 5 instead.
DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The scene both paths draw: per mesh its shape, world matrix and colour.
struct SCENE {
    // The cubes lie one after another in shape order: shape s starts at vertex s * 24 and index s
    // * 36, which both frames compute again for every draw.
    std::vector<VERTEX> vertices;
    std::vector<WORD> indices;
    std::vector<D3DMATRIX> worlds;
    std::vector<D3DCOLOR> colors;
    // The identity puts the eye at the origin, looking along +z towards the meshes.
    D3DMATRIX view = Identity();
    D3DMATRIX projection{};

    SCENE()
    {
        // Half edges run from 0.05 for shape 0 to 0.148 for shape 49, so the widest cube is 0.296
        // across and still fits the grid's smallest spacing of 0.3.
        for (int shape = 0; shape < MeshShapes; ++shape)
            AppendCube(vertices, indices, 0.05f + 0.002f * static_cast<float>(shape));
        for (int i = 0; i < MeshCount; ++i) {
            D3DMATRIX w = Identity();
            // Columns run from -10 to 9.6 in steps of 0.4 and rows from -6 to 5.7 in steps of 0.3.
            // Mesh 53 is in column 3 of row 1, at x = -8.8 and y = -5.7.
            w._41 = static_cast<float>(i % 50 - 25) * 0.4f;
            w._42 = static_cast<float>(i / 50 % 40 - 20) * 0.3f;
            // Depths of 12 to 18 lie between the near and far planes and within the fog's range of
            // 5 to 30, so every mesh is partly fogged.
            w._43 = 12.0f + static_cast<float>(i % 7);
            worlds.push_back(w);
            // The product is unsigned and wraps, which scatters the colours yet gives the same
            // ones in every run. Mesh 0 gets 0xFF000000 and mesh 1 gets 0xFF3779B1; alpha is 255
            // throughout.
            colors.push_back(0xFF000000u | static_cast<D3DCOLOR>(i * 2654435761u & 0xFFFFFFu));
        }
        // Half the vertical field of view is 0.5 radian, so yScale is about 1.83; the width's
        // scale is three quarters of that for the 640 x 480 picture.
        const float yScale = 1.0f / std::tan(0.5f);
        projection._11 = yScale * static_cast<float>(Height) / static_cast<float>(Width);
        projection._22 = yScale;
        // Near plane 0.5, far plane 100, with w taking the eye's z. At z = 0.5 the result is 0,
        // and at z = 100 it is 100 / 100 = 1, the depth range Direct3D expects.
        projection._33 = 100.0f / 99.5f;
        projection._34 = 1.0f;
        projection._43 = -0.5f * 100.0f / 99.5f;
    }
};

// A window with a device, its buffers and textures, and the OpenGL entry
// points the direct path calls.
class Bench {
public:
    // Builds everything in order: window, device, the layer's resources, then the OpenGL ones,
    // which need the context that comes with the device. The scene is a member, so its arrays are
    // already filled when the buffers copy them.
    Bench()
    {
        // The final 0 keeps a driver already chosen in the environment. It is set before the
        // window is made so that it is in place by then.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"TidewickPipelineBench";
        RegisterClassW(&wc);
        m_Wnd = CreateWindowW(wc.lpszClassName, L"Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, Width, Height,
                              nullptr, nullptr, nullptr, nullptr);
        m_D3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = Width;
        p.BackBufferHeight = Height;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.hDeviceWindow = m_Wnd;
        p.Windowed = TRUE;
        // Both frames clear the depth buffer along with the colour, and that needs a depth surface
        // attached to the device.
        p.EnableAutoDepthStencil = TRUE;
        p.AutoDepthStencilFormat = D3DFMT_D24S8;
        p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        // The frames use the device without testing it, so there is no going on without one.
        if (!m_D3d || FAILED(m_D3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Wnd,
                                                 D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &m_Device)))
            std::abort();
        CreateLayerResources();
        CreateDirectResources();
    }

    // Textures and buffers go before the device that made them, the device before its IDirect3D9
    // object, and the window last.
    ~Bench()
    {
        for (IDirect3DTexture9* t : m_Textures)
            t->Release();
        m_Vb->Release();
        m_Ib->Release();
        m_Device->Release();
        m_D3d->Release();
        DestroyWindow(m_Wnd);
    }

    // Mesh 0 sets the texture, blending and culling as well as its matrix and factor, so a frame
    // does not depend on how the last one ended. DirectFrame repeats the same choices per mesh; a
    // change to one loop belongs in the other.
    void LayerFrame()
    {
        IDirect3DDevice9* d = m_Device;
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
        SetCommonStates();
        d->SetStreamSource(0, m_Vb, 0, sizeof(VERTEX));
        d->SetIndices(m_Ib);
        for (int i = 0; i < MeshCount; ++i) {
            d->SetTransform(D3DTS_WORLD, &m_Scene.worlds[i]);
            d->SetRenderState(D3DRS_TEXTUREFACTOR, m_Scene.colors[i]);
            // Meshes 4 to 7 use texture 1, and mesh 16 is back at texture 0. The periods of 4, 10
            // and 7 meet only every 140 meshes, so the state changes fall in varied combinations.
            if (i % 4 == 0)
                d->SetTexture(0, m_Textures[(i / 4) % TextureCount]);
            if (i % 10 == 0)
                d->SetRenderState(D3DRS_ALPHABLENDENABLE, (i / 10) % 2 ? TRUE : FALSE);
            if (i % 7 == 0)
                d->SetRenderState(D3DRS_CULLMODE, (i / 7) % 2 ? D3DCULL_NONE : D3DCULL_CCW);
            const int shape = i % MeshShapes;
            // Mesh 53 has shape 3: base vertex 72, first index 108, and 12 triangles over 24
            // vertices.
            d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, shape * 24, 0, 24, shape * 36, 12);
        }
        // Waits until the drawing is complete, so the time taken includes it and no work runs over
        // into the next frame.
        m_Finish();
    }

    // The layer sets up the frame's common state with one draw of its own;
    // then only the calls that change per mesh, made directly. Keeping the
    // layer's state saves OpenGL's state before the direct calls and puts it
    // back after them, so the layer's record of it stays true; that saving
    // and restoring is left out of the seconds given.
    double DirectFrame(bool keepLayerState)
    {
        // The clock starts before the layer's clear and common states, so the direct time includes
        // them and the one extra draw below.
        const auto start = Clock::now();
        m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
        SetCommonStates();
        m_Device->SetStreamSource(0, m_Vb, 0, sizeof(VERTEX));
        m_Device->SetIndices(m_Ib);
        m_Device->SetTexture(0, m_Textures[0]);
        // The world matrix for this draw is whatever the device had last, since only the state it
        // brings into OpenGL matters here.
        m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 24, 0, 12);
        Clock::duration saving{};
        if (keepLayerState) {
            const auto before = Clock::now();
            // The attribute stacks hold enables, bindings, texture environment and array pointers,
            // but not the matrices themselves, so the model-view matrix is pushed separately.
            m_PushAttrib(GL_ALL_ATTRIB_BITS);
            m_PushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
            m_MatrixMode(GL_MODELVIEW);
            m_PushMatrix();
            saving = Clock::now() - before;
        }
        // The buffers are bound first because each pointer call records the array buffer bound at
        // that moment and reads its last argument as a byte offset into it.
        m_BindBuffer(GL_ARRAY_BUFFER, m_GlVb);
        m_BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_GlIb);
        m_VertexPointer(3, GL_FLOAT, sizeof(VERTEX), reinterpret_cast<const void*>(0));
        m_NormalPointer(GL_FLOAT, sizeof(VERTEX), reinterpret_cast<const void*>(12));
        m_TexCoordPointer(2, GL_FLOAT, sizeof(VERTEX), reinterpret_cast<const void*>(24));
        // Set here again because the push above, which also selects this matrix, is skipped when
        // the layer's state is not kept.
        m_MatrixMode(GL_MODELVIEW);
        for (int i = 0; i < MeshCount; ++i) {
            // Direct3D's rows for row vectors lie in memory just as OpenGL's columns for column
            // vectors do, so the product is loaded without transposing.
            const D3DMATRIX modelView = Multiply(m_Scene.worlds[i], m_Scene.view);
            m_LoadMatrixf(&modelView._11);
            const D3DCOLOR c = m_Scene.colors[i];
            // D3DCOLOR packs alpha, red, green and blue from the top byte down, and OpenGL takes
            // red first, from 0 to 1: 0xFF3779B1 becomes 55/255, 121/255, 177/255 and 1.
            const GLfloat factor[4] = {static_cast<float>((c >> 16) & 0xFF) / 255.0f,
                                       static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                                       static_cast<float>(c & 0xFF) / 255.0f,
                                       static_cast<float>((c >> 24) & 0xFF) / 255.0f};
            m_TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
            if (i % 4 == 0)
                m_BindTexture(GL_TEXTURE_2D, m_GlTextures[(i / 4) % TextureCount]);
            if (i % 10 == 0)
                ((i / 10) % 2 ? m_Enable : m_Disable)(GL_BLEND);
            // D3DCULL_NONE becomes a disable. Only the switch changes here; which winding is
            // culled stays as it was before the loop.
            if (i % 7 == 0)
                ((i / 7) % 2 ? m_Disable : m_Enable)(GL_CULL_FACE);
            const int shape = i % MeshShapes;
            // The range 0 to 23 is that of the indices before the base vertex is added. The offset
            // is in bytes, 36 indices of 2 bytes: shape 3 starts at byte 216 with base vertex 72.
            m_DrawRangeElementsBaseVertex(GL_TRIANGLES, 0, 23, 36, GL_UNSIGNED_SHORT,
                                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(shape * 72)),
                                          shape * 24);
        }
        m_Finish();
        // Taken before the pops below, so only the pushes have to be subtracted.
        const double seconds = std::chrono::duration<double>(Clock::now() - start - saving).count();
        if (keepLayerState) {
            // Undone in reverse order. The model-view stack must be selected for its pop, and the
            // attribute pop comes last and brings back the layer's matrix mode.
            m_MatrixMode(GL_MODELVIEW);
            m_PopMatrix();
            m_PopClientAttrib();
            m_PopAttrib();
        }
        return seconds;
    }

    // The back buffer at a grid of points.
    std::vector<D3DCOLOR> SamplePicture()
    {
        std::vector<D3DCOLOR> samples;
        // Points 20 pixels apart from (5, 5) to (625, 465): 32 columns by 24 rows, 768 samples to
        // compare.
        for (UINT y = 5; y < Height; y += 20)
            for (UINT x = 5; x < Width; x += 20) {
                D3DCOLOR color = 0;
                D3D9Layer_ReadBackBufferPixel(m_Device, x, y, &color);
                samples.push_back(color);
            }
        return samples;
    }

private:
    using Clock = std::chrono::steady_clock;

    // Both paths call this every frame, so lighting, fog and texture stages match. It leaves out
    // what the meshes change: world matrix, texture factor, texture, blending switch and culling.
    void SetCommonStates()
    {
        IDirect3DDevice9* d = m_Device;
        d->SetTransform(D3DTS_VIEW, &m_Scene.view);
        d->SetTransform(D3DTS_PROJECTION, &m_Scene.projection);
        D3DMATERIAL9 material{};
        // White diffuse and ambient let the light's colours through unchanged; emission and
        // specular stay zero.
        material.Diffuse = material.Ambient = D3DCOLORVALUE{1, 1, 1, 1};
        d->SetMaterial(&material);
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = D3DCOLORVALUE{0.8f, 0.8f, 0.8f, 1};
        light.Ambient = D3DCOLORVALUE{0.2f, 0.2f, 0.2f, 1};
        // A unit vector along which the light travels: to the right, down and away from the eye.
        light.Direction = D3DVECTOR{0.3866223f, -0.7732447f, 0.5026090f};
        d->SetLight(0, &light);
        d->LightEnable(0, TRUE);
        d->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
        // Colour is the texture times the lit diffuse, alpha the texture's times the factor's. The
        // factor's alpha is 255 for every mesh, so blending sees the texels' own 0x80 or 0xFF.
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
        d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        d->SetRenderState(D3DRS_FOGENABLE, TRUE);
        // The share of the mesh's own colour falls linearly with depth: (30 - 12) / 25 = 0.72 for
        // the nearest meshes and 0.48 for those at 18. The fog colour equals the clear colour, so
        // meshes fade into the background.
        d->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
        d->SetRenderState(D3DRS_FOGCOLOR, 0xFF203040);
        d->SetRenderState(D3DRS_FOGSTART, FloatBits(5.0f));
        d->SetRenderState(D3DRS_FOGEND, FloatBits(30.0f));
    }

    void CreateLayerResources()
    {
        const UINT vbBytes = static_cast<UINT>(m_Scene.vertices.size() * sizeof(VERTEX));
        const UINT ibBytes = static_cast<UINT>(m_Scene.indices.size() * sizeof(WORD));
        void* data = nullptr;
        m_Device->CreateVertexBuffer(vbBytes, 0, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, D3DPOOL_MANAGED, &m_Vb,
                                     nullptr);
        m_Vb->Lock(0, 0, &data, 0);
        std::memcpy(data, m_Scene.vertices.data(), vbBytes);
        m_Vb->Unlock();
        m_Device->CreateIndexBuffer(ibBytes, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &m_Ib, nullptr);
        m_Ib->Lock(0, 0, &data, 0);
        std::memcpy(data, m_Scene.indices.data(), ibBytes);
        m_Ib->Unlock();
        for (int t = 0; t < TextureCount; ++t) {
            m_Device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_Textures[t], nullptr);
            D3DLOCKED_RECT locked{};
            m_Textures[t]->LockRect(0, &locked, nullptr, 0);
            // Rows are stepped by the locked pitch, which may be more than 64 bytes. The squares
            // alternate with x + y + t, so odd textures are the even ones inverted;
            // CreateDirectResources repeats the pattern and has to stay the same.
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] =
                        ((x + y + t) & 1) ? 0xFFFFFFFF : 0x80406080;
            m_Textures[t]->UnlockRect(0);
        }
    }

    template <class F>
    static void Load(F& function, const char* name)
    {
        // F is the type of the variable passed in, so each pointer gets the signature from the
        // OpenGL headers. A missing entry point ends the run here rather than at a null call
        // during a frame.
        function = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
        if (!function)
            std::abort();
    }

    // The entry points are loaded first because the buffers and textures below are made through
    // them.
    void CreateDirectResources()
    {
        Load(m_BindBuffer, "glBindBuffer");
        Load(m_VertexPointer, "glVertexPointer");
        Load(m_NormalPointer, "glNormalPointer");
        Load(m_TexCoordPointer, "glTexCoordPointer");
        Load(m_MatrixMode, "glMatrixMode");
        Load(m_LoadMatrixf, "glLoadMatrixf");
        Load(m_TexEnvfv, "glTexEnvfv");
        Load(m_BindTexture, "glBindTexture");
        Load(m_Enable, "glEnable");
        Load(m_Disable, "glDisable");
        Load(m_DrawRangeElementsBaseVertex, "glDrawRangeElementsBaseVertex");
        Load(m_Finish, "glFinish");
        Load(m_PushAttrib, "glPushAttrib");
        Load(m_PopAttrib, "glPopAttrib");
        Load(m_PushClientAttrib, "glPushClientAttrib");
        Load(m_PopClientAttrib, "glPopClientAttrib");
        Load(m_PushMatrix, "glPushMatrix");
        Load(m_PopMatrix, "glPopMatrix");
        decltype(&glGenBuffers) genBuffers = nullptr;
        decltype(&glBufferData) bufferData = nullptr;
        decltype(&glGenTextures) genTextures = nullptr;
        decltype(&glTexImage2D) texImage = nullptr;
        decltype(&glTexParameteri) texParameter = nullptr;
        Load(genBuffers, "glGenBuffers");
        Load(bufferData, "glBufferData");
        Load(genTextures, "glGenTextures");
        Load(texImage, "glTexImage2D");
        Load(texParameter, "glTexParameteri");
        // Created while the layer's buffers are bound: the direct path binds its own.
        genBuffers(1, &m_GlVb);
        m_BindBuffer(GL_ARRAY_BUFFER, m_GlVb);
        bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Scene.vertices.size() * sizeof(VERTEX)),
                   m_Scene.vertices.data(), GL_STATIC_DRAW);
        genBuffers(1, &m_GlIb);
        m_BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_GlIb);
        bufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Scene.indices.size() * sizeof(WORD)),
                   m_Scene.indices.data(), GL_STATIC_DRAW);
        std::vector<BYTE> texels(16 * 16 * 4);
        genTextures(TextureCount, m_GlTextures);
        for (int t = 0; t < TextureCount; ++t) {
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const DWORD c = ((x + y + t) & 1) ? 0xFFFFFFFF : 0x80406080;
                    // On a little-endian machine the bytes of an ARGB DWORD lie in the order blue,
                    // green, red, alpha, which is what GL_BGRA with unsigned bytes reads.
                    std::memcpy(&texels[(y * 16 + x) * 4], &c, 4);
                }
            m_BindTexture(GL_TEXTURE_2D, m_GlTextures[t]);
            texImage(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
            // OpenGL's default minifying filter needs mipmaps. A linear filter and a maximum level
            // of 0 make the single level a complete texture, matching the layer's one-level
            // textures.
            texParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            texParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            texParameter(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        }
    }

    SCENE m_Scene;
    HWND m_Wnd = nullptr;
    IDirect3D9* m_D3d = nullptr;
    IDirect3DDevice9* m_Device = nullptr;
    IDirect3DVertexBuffer9* m_Vb = nullptr;
    IDirect3DIndexBuffer9* m_Ib = nullptr;
    IDirect3DTexture9* m_Textures[TextureCount] = {};
    GLuint m_GlVb = 0;
    GLuint m_GlIb = 0;
    GLuint m_GlTextures[TextureCount] = {};
    // The headers' prototypes serve only for their types; the calls go through the pointers filled
    // by Load.
    decltype(&glBindBuffer) m_BindBuffer = nullptr;
    decltype(&glVertexPointer) m_VertexPointer = nullptr;
    decltype(&glNormalPointer) m_NormalPointer = nullptr;
    decltype(&glTexCoordPointer) m_TexCoordPointer = nullptr;
    decltype(&glMatrixMode) m_MatrixMode = nullptr;
    decltype(&glLoadMatrixf) m_LoadMatrixf = nullptr;
    decltype(&glTexEnvfv) m_TexEnvfv = nullptr;
    decltype(&glBindTexture) m_BindTexture = nullptr;
    decltype(&glEnable) m_Enable = nullptr;
    decltype(&glDisable) m_Disable = nullptr;
    decltype(&glDrawRangeElementsBaseVertex) m_DrawRangeElementsBaseVertex = nullptr;
    decltype(&glFinish) m_Finish = nullptr;
    decltype(&glPushAttrib) m_PushAttrib = nullptr;
    decltype(&glPopAttrib) m_PopAttrib = nullptr;
    decltype(&glPushClientAttrib) m_PushClientAttrib = nullptr;
    decltype(&glPopClientAttrib) m_PopClientAttrib = nullptr;
    decltype(&glPushMatrix) m_PushMatrix = nullptr;
    decltype(&glPopMatrix) m_PopMatrix = nullptr;
};

// Made on the first call, which each benchmark makes before its timed loop. All three share the
// one device and context, so the state one leaves is what the next finds.
Bench& TheBench()
{
    static Bench bench;
    return bench;
}

void BM_LayerFrame(benchmark::State& state)
{
    Bench& bench = TheBench();
    for (auto _ : state)
        bench.LayerFrame();
    // Counts meshes, so the reported rate is draws per second, not frames.
    state.SetItemsProcessed(state.iterations() * MeshCount);
}

// A layer frame and a direct frame in every iteration, in turns first, so
// both see the same load. The overhead is the layer's time over the direct
// calls' time, less one, in per cent.
void BM_InterleavedFrames(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Bench& bench = TheBench();
    double layer = 0.0;
    double direct = 0.0;
    bool layerFirst = true;
    // The layer draws the same picture after direct frames as before them.
    bench.LayerFrame();
    const std::vector<D3DCOLOR> before = bench.SamplePicture();
    bench.DirectFrame(true);
    bench.LayerFrame();
    // The samples must match exactly, since the same scene goes through the same path both times.
    // The check precedes the loop and costs no measured time.
    if (bench.SamplePicture() != before) {
        state.SkipWithError("the direct calls disturbed the layer's state");
        return;
    }
    for (auto _ : state) {
        double directSeconds = 0.0;
        // The first iteration draws the layer's frame and then the direct one, the second the
        // other way round, so neither always gains from following the other.
        if (!layerFirst)
            directSeconds = bench.DirectFrame(true);
        const auto start = Clock::now();
        bench.LayerFrame();
        const double layerSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (layerFirst)
            directSeconds = bench.DirectFrame(true);
        layerFirst = !layerFirst;
        layer += layerSeconds;
        direct += directSeconds;
        // The two frames' own times added up; saving and restoring the OpenGL state is in neither.
        state.SetIterationTime(layerSeconds + directSeconds);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["layer_ms"] = 1000.0 * layer / frames;
    state.counters["direct_ms"] = 1000.0 * direct / frames;
    // A layer time of 6 ms against 5 ms direct gives 20 per cent. The result is negative if the
    // layer was faster, and 0 if no direct time was gathered.
    state.counters["overhead_pct"] = direct > 0.0 ? 100.0 * (layer / direct - 1.0) : 0.0;
}

// Runs last: without keeping the layer's state the direct calls leave OpenGL
// out of step with the layer's record of it, which only a Reset would mend.
void BM_DirectGlFrame(benchmark::State& state)
{
    Bench& bench = TheBench();
    for (auto _ : state)
        bench.DirectFrame(false);
    state.SetItemsProcessed(state.iterations() * MeshCount);
}

// Benchmarks run in the order registered here, which keeps the direct one last. The interleaved
// one reports the time it sets itself, as its loop also does work that should not count.
BENCHMARK(BM_LayerFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InterleavedFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(6.0);
BENCHMARK(BM_DirectGlFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
