// Loading 2048 x 2048 PNG and DDS files (decoding and the texture's levels
// alone, and whole textures through the device, a PNG texture also against
// stb_image's decoding alone), and drawing 2,000 short strings a frame through
// ID3DXFont against one batch of the same picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <d3dx9.h>

#include "ImageFile.hpp"
#include "FontFace.hpp"
#include "GlyphAtlas.hpp"
#include "PixelFormat.hpp"
#include "TestImages.hpp"
#include "TextDrawing.hpp"
#include "TextLayout.hpp"
#include "TexturePlan.hpp"

// The decoder the layer uses, built the same way, as the floor of the PNG
// texture.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#define STBI_ONLY_PNG
// stb_image refuses a picture wider or higher than this; the test picture's 2,048 is well within
// it.
#define STBI_MAX_DIMENSIONS 16384
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

using namespace d3dxtest;

namespace {

// A power of two, so a full chain of levels halves evenly from 2048 down to 1, which makes 12
// levels.
constexpr UINT SIDE = 2048;
constexpr int STRINGS = 2000;

// Smooth gradients with soft blotches and a little grain, so PNG compresses
// as a photograph or a painted texture would.
std::vector<std::uint32_t> Picture()
{
    // Value noise: a coarse lattice of random values, bilinearly blended.
    constexpr UINT CELL = 64, LATTICE = SIDE / CELL + 1;
    // A fixed seed gives the same picture, and so the same files, in every run. It must not be
    // zero, because the shifts and exclusive ors below would then yield zero for ever.
    std::uint32_t seed = 2463534242u;
    const auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    // There are 32 cells to a side but 33 lattice points, so the last cell still has a right and a
    // lower neighbour: x = 2047 is in cell 31 and reads points 31 and 32.
    std::vector<int> lattice(LATTICE * LATTICE);
    for (int& v : lattice)
        v = static_cast<int>(next() % 64);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(SIDE) * SIDE);
    for (UINT y = 0; y < SIDE; ++y) {
        const UINT cy = y / CELL, fy = y % CELL;
        for (UINT x = 0; x < SIDE; ++x) {
            const UINT cx = x / CELL, fx = x % CELL;
            // The two weights add up to 64 and the division waits until both directions are
            // blended. With 10 on the left, 50 on the right and fx = 16, top is 10 * 48 + 50 * 16
            // = 1280, which is 20 times 64.
            const int top = lattice[cy * LATTICE + cx] * static_cast<int>(CELL - fx) +
                            lattice[cy * LATTICE + cx + 1] * static_cast<int>(fx);
            const int bottom = lattice[(cy + 1) * LATTICE + cx] * static_cast<int>(CELL - fx) +
                               lattice[(cy + 1) * LATTICE + cx + 1] * static_cast<int>(fx);
            // The weights of both directions multiply to 4096, so dividing by that brings the
            // blend back to the lattice's range of 0 to 63.
            const int blotch = (top * static_cast<int>(CELL - fy) + bottom * static_cast<int>(fy)) /
                               static_cast<int>(CELL * CELL);
            // Drawn once per pixel and added to all three channels, so the grain changes
            // brightness rather than hue.
            const int grain = static_cast<int>(next() % 4);
            const auto channel = [&](int ramp) { return static_cast<std::uint32_t>((ramp + blotch + grain) & 255); };
            // Each ramp reaches 170 at most, and with 63 of blotch and 3 of grain the sum is at
            // most 236. The mask therefore never wraps a channel and the gradients stay smooth.
            pixels[static_cast<std::size_t>(y) * SIDE + x] = 0xFF000000 | channel(static_cast<int>(x / 12)) << 16 |
                                                             channel(static_cast<int>(y / 12)) << 8 |
                                                             channel(static_cast<int>((x + y) / 24));
        }
    }
    return pixels;
}

// Encoded on the first call and kept for the whole run. The benchmarks pass the result as an
// argument, so the encoding is finished before their loops start.
const Bytes& Png()
{
    static const Bytes png = EncodePng(Picture(), SIDE, SIDE, 3);
    return png;
}

// DXT1 with its full chain of levels, made by our own encoder.
const Bytes& DxtDds()
{
    static const Bytes dds = [] {
        d3dx::IMAGE_FILE file;
        d3dx::ReadImageFile(Png().data(), Png().size(), false, file);
        d3dx::TEXTURE_REQUEST request;
        // The format is set here to force compression; Levels leaves its request at the defaults.
        request.format = D3DFMT_DXT1;
        const d3dx::TEXTURE_LAYOUT layout = d3dx::PlanTexture(file.info, request);
        Bytes texels;
        // The levels are joined in the order BuildLevels returns them, and the header below takes
        // its count from the same layout, so the two agree.
        for (const d3dx::SURFACE_BITS& level : d3dx::BuildLevels(file, 0, layout, request))
            texels.insert(texels.end(), level.bits.begin(), level.bits.end());
        return Dds(DdsFourCCSpec(D3DFMT_DXT1, SIDE, SIDE, layout.levels), texels);
    }();
    return dds;
}

// The same picture uncompressed and with one level, where DxtDds carries its whole chain.
const Bytes& ArgbDds()
{
    static const Bytes dds = Dds(DdsArgbSpec(SIDE, SIDE, 1), ArgbBytes(Picture()));
    return dds;
}

// Measures turning a file in memory into an image, with no device involved. The image is created
// and destroyed inside the loop, so its allocations are part of the time.
void Decode(benchmark::State& state, const Bytes& file)
{
    for (auto _ : state) {
        d3dx::IMAGE_FILE image;
        benchmark::DoNotOptimize(d3dx::ReadImageFile(file.data(), file.size(), false, image));
    }
    // The bytes are the file's, not the decoded picture's, so the rates of differently compressed
    // files do not compare picture for picture; the times do.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}

// What D3DXCreateTextureFromFileInMemoryEx does before the device: the file
// read and the full chain of levels in the file's format.
void Levels(benchmark::State& state, const Bytes& file)
{
    for (auto _ : state) {
        // The file is read again in every iteration, so this time includes what Decode measures;
        // the difference between the two is the cost of planning and building the levels.
        d3dx::IMAGE_FILE image;
        d3dx::ReadImageFile(file.data(), file.size(), false, image);
        const d3dx::TEXTURE_REQUEST request;
        const d3dx::TEXTURE_LAYOUT layout = d3dx::PlanTexture(image.info, request);
        benchmark::DoNotOptimize(d3dx::BuildLevels(image, 0, layout, request));
    }
}

// The file is made while the argument is evaluated, before Decode enters its loop, so whichever
// benchmark needs a file first does not pay for making it.
void BM_DecodePng(benchmark::State& state) { Decode(state, Png()); }
void BM_DecodeDdsDxt1(benchmark::State& state) { Decode(state, DxtDds()); }
void BM_DecodeDdsArgb(benchmark::State& state) { Decode(state, ArgbDds()); }
void BM_LevelsPng(benchmark::State& state) { Levels(state, Png()); }
void BM_LevelsDdsDxt1(benchmark::State& state) { Levels(state, DxtDds()); }
void BM_LevelsDdsArgb(benchmark::State& state) { Levels(state, ArgbDds()); }

BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDdsDxt1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDdsArgb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelsPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelsDdsDxt1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelsDdsArgb)->Unit(benchmark::kMillisecond);

// One window and device for the benchmarks that draw, headless unless the
// environment says otherwise.
class Device {
public:
    // The window and device are made on the first call and only tried once. If that failed, later
    // calls return the same object with a null device.
    static Device& Get()
    {
        static Device device;
        return device;
    }

    // Null when the window, Direct3D or the device could not be had, so each benchmark tests it
    // and skips itself with an error.
    IDirect3DDevice9* device = nullptr;

private:
    Device()
    {
        // An existing setting wins because of the final 0.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"TidewickD3dxBench";
        RegisterClassW(&wc);
        m_Wnd = CreateWindowW(wc.lpszClassName, L"D3DX", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                              nullptr, nullptr, nullptr);
        m_D3d = Direct3DCreate9(D3D_SDK_VERSION);
        // Leaves the device null, which the callers report, rather than ending the run: the
        // decoding and layout benchmarks need no device.
        if (!m_Wnd || !m_D3d)
            return;
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = 1024;
        p.BackBufferHeight = 768;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.hDeviceWindow = m_Wnd;
        p.Windowed = TRUE;
        // Present must not wait for the display's refresh, or the frames timed in BM_DrawStrings
        // would be rounded up to it.
        p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        if (FAILED(m_D3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Wnd, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                       &p, &device)))
            device = nullptr;
    }

    HWND m_Wnd = nullptr;
    IDirect3D9* m_D3d = nullptr;
};

// Times the whole way from file bytes to texture: decoding, levels and the device's part.
void LoadTexture(benchmark::State& state, const Bytes& file)
{
    IDirect3DDevice9* device = Device::Get().device;
    if (!device) {
        state.SkipWithError("no Direct3D 9 device");
        return;
    }
    for (auto _ : state) {
        IDirect3DTexture9* texture = nullptr;
        const HRESULT hr = D3DXCreateTextureFromFileInMemory(device, file.data(), static_cast<UINT>(file.size()),
                                                             &texture);
        if (FAILED(hr)) {
            // The return matters as well as the error, since the loop's body must not go on once
            // the benchmark is skipped.
            state.SkipWithError("the device makes no textures");
            return;
        }
        // Released in the same iteration so that textures do not pile up; its cost is part of the
        // time.
        texture->Release();
    }
}

void BM_TexturePng(benchmark::State& state) { LoadTexture(state, Png()); }
void BM_TextureDdsDxt1(benchmark::State& state) { LoadTexture(state, DxtDds()); }
BENCHMARK(BM_TexturePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextureDdsDxt1)->Unit(benchmark::kMillisecond);

// The whole PNG texture, full chain of levels included, against stb_image
// decoding the same file to four channels, the two taken in turns so that both
// see the same machine. The decoding is timed the second time of two, so that
// it finds the memory allocator as repeated decoding leaves it rather than as
// the texture did. The time is the texture's; "ratio" is texture time over
// decoding time.
void BM_TexturePngAgainstDecoding(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    IDirect3DDevice9* device = Device::Get().device;
    if (!device) {
        state.SkipWithError("no Direct3D 9 device");
        return;
    }
    const Bytes& png = Png();
    std::chrono::duration<double> decoding{}, loading{};
    // Asks for four channels whatever the file holds. The result is handed to DoNotOptimize so
    // that the compiler cannot drop the decoding, and it is freed within the measured time, as the
    // texture is.
    const auto decode = [&png] {
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height,
                                                &channels, 4);
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
        return pixels != nullptr;
    };
    for (auto _ : state) {
        decode();
        const Clock::time_point start = Clock::now();
        const bool pixels = decode();
        // One reading of the clock ends the decoding and starts the texture, so nothing falls
        // between the two.
        const Clock::time_point decoded = Clock::now();
        IDirect3DTexture9* texture = nullptr;
        const HRESULT hr = D3DXCreateTextureFromFileInMemory(device, png.data(), static_cast<UINT>(png.size()),
                                                             &texture);
        if (FAILED(hr) || !pixels) {
            state.SkipWithError("the PNG makes no texture");
            return;
        }
        // Released before the clock is read, so both sides pay for giving back their memory.
        texture->Release();
        const Clock::time_point loaded = Clock::now();
        decoding += decoded - start;
        loading += loaded - decoded;
        // Only the texture counts as the iteration's time; both decodings are left out of it.
        state.SetIterationTime(std::chrono::duration<double>(loaded - decoded).count());
    }
    state.counters["decode_ms"] = 1000 * decoding.count() / static_cast<double>(state.iterations());
    // A ratio of the totals over all iterations: 60 ms of loading against 40 ms of decoding gives
    // 1.5.
    state.counters["ratio"] = loading.count() / decoding.count();
}
BENCHMARK(BM_TexturePngAgainstDecoding)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);

// The numbers run from 0 to 73963 in steps of 37, so every caption is different and has one to
// five digits. They are built once, before any timing.
std::vector<std::wstring> Captions()
{
    std::vector<std::wstring> captions;
    for (int i = 0; i < STRINGS; ++i)
        captions.push_back(L"Score " + std::to_wstring(i * 37 % 100000));
    return captions;
}

// Eight columns of 128 pixels and 48 rows of 16 fill the 1024 x 768 picture exactly. Caption 10
// goes to (256, 16), and caption 384 starts again at the top left, so 2,000 captions cover the
// picture a little over five times.
RECT CaptionRect(int i)
{
    const LONG x = (i % 8) * 128, y = (i / 8) % 48 * 16;
    return RECT{x, y, x + 128, y + 16};
}

// The layout alone, with glyphs of a fixed size.
void BM_LayoutStrings(benchmark::State& state)
{
    const std::vector<std::wstring> captions = Captions();
    d3dx::ATLAS_GLYPH glyph;
    glyph.advance = 8;
    glyph.width = 7;
    glyph.height = 11;
    // Every character gets the same glyph, so no font or atlas is involved and the time is the
    // layout's own. The lookup points at the local glyph, which outlives the loop.
    const d3dx::GlyphLookup lookup = [&glyph](std::uint32_t) { return &glyph; };
    for (auto _ : state)
        for (int i = 0; i < STRINGS; ++i) {
            const RECT rect = CaptionRect(i);
            // The same format as CAPTION_FORMAT, with 12 and 3 in the places where CaptionBatch
            // passes the face's ascent and descent.
            benchmark::DoNotOptimize(d3dx::LayoutText(captions[i], &rect, 0x125, 12, 3, lookup));
        }
    state.SetItemsProcessed(state.iterations() * STRINGS);
}
BENCHMARK(BM_LayoutStrings)->Unit(benchmark::kMillisecond);

// A negative height asks for that character height rather than the height of the whole line cell.
// The font and the batch's face both take it, as their pictures must match.
constexpr INT CAPTION_HEIGHT = -12;
constexpr DWORD CAPTION_FORMAT = 0x125; // centred both ways, one line, as the screens draw them
constexpr D3DCOLOR CAPTION_COLOR = 0xFFFFFFFF;

// Ends the frame and waits until the device has drawn it.
void FinishFrame(IDirect3DDevice9* device, IDirect3DQuery9* query)
{
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    // The event is issued after the frame's commands, so it is signalled only when they are done.
    // Without this the clock would stop while drawing was still queued.
    query->Issue(D3DISSUE_END);
    // S_FALSE means not finished yet; any other result, a failure included, ends the wait. The
    // flush makes sure the commands are sent, or the loop could wait for work never submitted.
    while (query->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) {
    }
}

// Copies the picture into tightly packed rows. Any failing step gives an empty vector, which the
// caller has to tell apart from a picture.
std::vector<D3DCOLOR> BackBuffer(IDirect3DDevice9* device)
{
    std::vector<D3DCOLOR> pixels;
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* copy = nullptr;
    D3DSURFACE_DESC desc{};
    // Each step needs the one before it, and the chain stops at the first failure. Pointers not
    // reached stay null, so the releases below can test them. GetRenderTargetData wants a system
    // memory surface of the same size and format.
    if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) && SUCCEEDED(back->GetDesc(&desc)) &&
        SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                      nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(back, copy))) {
        D3DLOCKED_RECT locked{};
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            pixels.resize(static_cast<std::size_t>(desc.Width) * desc.Height);
            // Copied row by row, because the locked pitch may be wider than the picture. The four
            // bytes per pixel fit the device's X8R8G8B8 back buffer.
            for (UINT y = 0; y < desc.Height; ++y)
                std::memcpy(&pixels[static_cast<std::size_t>(y) * desc.Width],
                            static_cast<const BYTE*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch,
                            desc.Width * 4);
            copy->UnlockRect();
        }
    }
    if (copy)
        copy->Release();
    if (back)
        back->Release();
    return pixels;
}

// The floor of text drawing: the captions' glyphs laid out as the font lays
// them, in the font's states set once, every quad of a page in one draw.
class CaptionBatch {
public:
    // Does all the work that can be done ahead, from finding the face to writing the vertices, so
    // that Draw only sets states and submits. Any failure returns early and leaves Ready false.
    CaptionBatch(IDirect3DDevice9* device, const std::vector<std::wstring>& captions) : m_Device(device)
    {
        const std::shared_ptr<d3dx::FontLibrary> library = d3dx::FontLibrary::Instance();
        d3dx::FONT_MATCH match;
        // Face name, weight and slant have to match what BM_DrawStrings asks of D3DXCreateFontW,
        // or the comparison of the two pictures fails.
        if (!library || !library->Match(L"Arial", FW_NORMAL, false, match))
            return;
        std::unique_ptr<d3dx::FontFace> face = d3dx::FontFace::Open(library, match, CAPTION_HEIGHT);
        if (!face)
            return;
        d3dx::GlyphAtlas atlas(512);
        // Each distinct character is rendered once. The captions use only sixteen: the letters of
        // "Score", the space and the ten digits.
        for (const std::wstring& caption : captions)
            for (wchar_t c : caption)
                if (!atlas.Find(static_cast<std::uint32_t>(c))) {
                    d3dx::GLYPH_BITMAP bitmap;
                    face->Render(static_cast<std::uint32_t>(c), bitmap);
                    atlas.Add(static_cast<std::uint32_t>(c), bitmap);
                }
        const d3dx::GlyphLookup lookup = [&atlas](std::uint32_t c) { return atlas.Find(c); };
        std::vector<d3dx::TEXT_LAYOUT> layouts;
        // Laid out only after every glyph is in the atlas, so each lookup finds its glyph and the
        // atlas no longer changes. The captions must number at least STRINGS.
        for (int i = 0; i < STRINGS; ++i) {
            const RECT rect = CaptionRect(i);
            layouts.push_back(d3dx::LayoutText(captions[i], &rect, CAPTION_FORMAT, face->Ascent(), face->Descent(),
                                               lookup));
        }
        for (const d3dx::ATLAS_PAGE& page : atlas.Pages()) {
            PAGE batch;
            if (FAILED(device->CreateTexture(page.width, page.height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                             &batch.texture, nullptr)))
                return;
            const RECT whole{0, 0, static_cast<LONG>(page.width), static_cast<LONG>(page.height)};
            D3DLOCKED_RECT locked{};
            if (FAILED(batch.texture->LockRect(0, &locked, nullptr, 0)))
                return;
            d3dx::CopyCoverage(page, whole, static_cast<BYTE*>(locked.pBits), locked.Pitch);
            batch.texture->UnlockRect(0);
            // One batch is added per atlas page, in order, so the size so far is this page's
            // number. It picks the page's own quads out of every layout.
            const UINT index = static_cast<UINT>(m_Pages.size());
            for (const d3dx::TEXT_LAYOUT& layout : layouts) {
                const UINT quads = d3dx::CountTextQuads(layout, index);
                // The array grows first and the new quads are then written at its end, at size
                // minus what was added. The pointer is fetched after the resize, which may have
                // moved the array.
                batch.vertices.resize(batch.vertices.size() + quads * d3dx::TEXT_QUAD_VERTICES);
                d3dx::WriteTextVertices(layout, index, page.width, page.height, CAPTION_COLOR,
                                        batch.vertices.data() + batch.vertices.size() -
                                            quads * d3dx::TEXT_QUAD_VERTICES);
            }
            m_Pages.push_back(std::move(batch));
        }
        // The block captures the device's states as they are now, and Draw returns to these.
        // States set between here and Draw are therefore replaced, not kept.
        m_Ready = !m_Pages.empty() && SUCCEEDED(device->CreateStateBlock(D3DSBT_ALL, &m_Defaults));
    }

    ~CaptionBatch()
    {
        for (PAGE& page : m_Pages)
            if (page.texture)
                page.texture->Release();
        if (m_Defaults)
            m_Defaults->Release();
    }

    bool Ready() const { return m_Ready; }

    // Leaves the device's states as they were.
    void Draw()
    {
        // Callers must check Ready first, since the restoring at the end needs the state block
        // that only a complete construction makes.
        for (const d3dx::TEXT_RENDER_STATE& r : d3dx::TEXT_RENDER_STATES)
            m_Device->SetRenderState(r.state, r.value);
        for (const d3dx::TEXT_STAGE_STATE& t : d3dx::TEXT_STAGE_STATES)
            m_Device->SetTextureStageState(t.stage, t.type, t.value);
        for (const d3dx::TEXT_SAMPLER_STATE& t : d3dx::TEXT_SAMPLER_STATES)
            m_Device->SetSamplerState(0, t.type, t.value);
        m_Device->SetFVF(d3dx::TEXT_FVF);
        for (const PAGE& page : m_Pages) {
            // A page that no caption uses has nothing to submit.
            if (page.vertices.empty())
                continue;
            m_Device->SetTexture(0, page.texture);
            // Three vertices to a triangle. The vertices are handed over from memory on every
            // call, so the batch's time includes passing them to the device each frame.
            m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(page.vertices.size() / 3),
                                      page.vertices.data(), sizeof(d3dx::TEXT_VERTEX));
        }
        m_Defaults->Apply();
    }

private:
    // Has no destructor, so moving one into m_Pages simply hands over the texture pointer;
    // CaptionBatch releases it.
    struct PAGE {
        IDirect3DTexture9* texture = nullptr;
        std::vector<d3dx::TEXT_VERTEX> vertices;
    };

    // Borrowed without a reference, so the device has to outlive the batch; here it lives in a
    // static object.
    IDirect3DDevice9* m_Device;
    std::vector<PAGE> m_Pages;
    IDirect3DStateBlock9* m_Defaults = nullptr;
    bool m_Ready = false;
};

// A frame of 2,000 captions through ID3DXFont, frame by frame against the
// same picture drawn in one batch; "ratio" is the font's time over the batch's.
void BM_DrawStrings(benchmark::State& state)
{
    IDirect3DDevice9* device = Device::Get().device;
    if (!device) {
        state.SkipWithError("no Direct3D 9 device");
        return;
    }
    ID3DXFont* font = nullptr;
    if (FAILED(D3DXCreateFontW(device, CAPTION_HEIGHT, 0, FW_NORMAL, 1, FALSE, EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS,
                               ANTIALIASED_QUALITY, 0, L"Arial", &font))) {
        state.SkipWithError("no font");
        return;
    }
    IDirect3DQuery9* query = nullptr;
    if (FAILED(device->CreateQuery(D3DQUERYTYPE_EVENT, &query))) {
        font->Release();
        state.SkipWithError("no event queries");
        return;
    }
    const std::vector<std::wstring> captions = Captions();
    CaptionBatch batch(device, captions);
    const auto fontFrame = [&] {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        bool drawn = true;
        for (int i = 0; i < STRINGS; ++i) {
            RECT rect = CaptionRect(i);
            // The call stands before the && so that every caption is drawn even after one has
            // failed. One failure makes the whole frame count as not drawn.
            drawn = font->DrawTextW(nullptr, captions[i].c_str(), -1, &rect, CAPTION_FORMAT, CAPTION_COLOR) != 0 &&
                    drawn;
        }
        FinishFrame(device, query);
        return drawn;
    };
    // Clears, begins and ends exactly as the font's frame does, so the two differ only in how the
    // text is drawn.
    const auto batchFrame = [&] {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        batch.Draw();
        FinishFrame(device, query);
    };

    // An untimed first frame of each kind, whose pictures are compared before anything is
    // measured. The font's picture has to be read before the batch draws over it.
    const bool drawn = fontFrame();
    const std::vector<D3DCOLOR> fontPicture = BackBuffer(device);
    if (batch.Ready())
        batchFrame();
    if (!drawn || !batch.Ready()) {
        // An error skips the loop but not the end of the function, so the query and the font are
        // released on every path from here.
        state.SkipWithError("the device draws no text yet");
    } else if (fontPicture.empty() || BackBuffer(device) != fontPicture) {
        state.SkipWithError("the batch draws another picture than the font");
    } else {
        // Frames in pairs, which of the two first alternating; the median of
        // the pairs' ratios stands up to a machine busy with other work.
        using Clock = std::chrono::steady_clock;
        Clock::duration fontTime{}, batchTime{};
        std::vector<double> ratios;
        bool fontFirst = true;
        for (auto _ : state) {
            // Each frame ends in FinishFrame, so the time runs until the device has finished
            // drawing and not merely until the calls return.
            const auto timed = [](const auto& frame) {
                const Clock::time_point start = Clock::now();
                frame();
                return Clock::now() - start;
            };
            Clock::duration fontFrameTime{}, batchFrameTime{};
            if (fontFirst) {
                fontFrameTime = timed(fontFrame);
                batchFrameTime = timed(batchFrame);
            } else {
                batchFrameTime = timed(batchFrame);
                fontFrameTime = timed(fontFrame);
            }
            fontFirst = !fontFirst;
            fontTime += fontFrameTime;
            batchTime += batchFrameTime;
            // Kept per pair, since two frames drawn back to back meet much the same load.
            ratios.push_back(std::chrono::duration<double>(fontFrameTime).count() /
                             std::chrono::duration<double>(batchFrameTime).count());
            // The reported time is the font's frame alone; the batch shows up only in the
            // counters.
            state.SetIterationTime(std::chrono::duration<double>(fontFrameTime).count());
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["font_ms"] = std::chrono::duration<double, std::milli>(fontTime).count() / frames;
        state.counters["batch_ms"] = std::chrono::duration<double, std::milli>(batchTime).count() / frames;
        // Puts the middle element in place without sorting the rest. With four ratios it is index
        // 2, the third smallest, as the two middle ones are not averaged.
        std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
        state.counters["ratio"] = ratios[ratios.size() / 2];
        state.SetItemsProcessed(state.iterations() * STRINGS);
    }
    query->Release();
    font->Release();
}
BENCHMARK(BM_DrawStrings)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

} // namespace
