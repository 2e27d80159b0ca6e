// Loading 2048 x 2048 PNG and DDS files (decoding and the texture's levels
// alone, and whole textures through the device, a PNG texture also against
// stb_image's decoding alone), and drawing 2,000 short strings a frame through
// ID3DXFont.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <d3dx9.h>

#include "ImageFile.hpp"
#include "PixelFormat.hpp"
#include "TestImages.hpp"
#include "TextLayout.hpp"
#include "TexturePlan.hpp"

// The decoder the layer uses, built the same way, as the floor of the PNG
// texture.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#define STBI_ONLY_PNG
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

constexpr UINT SIDE = 2048;
constexpr int STRINGS = 2000;

// Smooth gradients with soft blotches and a little grain, so PNG compresses
// as a photograph or a painted texture would.
std::vector<std::uint32_t> Picture()
{
    // Value noise: a coarse lattice of random values, bilinearly blended.
    constexpr UINT CELL = 64, LATTICE = SIDE / CELL + 1;
    std::uint32_t seed = 2463534242u;
    const auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    std::vector<int> lattice(LATTICE * LATTICE);
    for (int& v : lattice)
        v = static_cast<int>(next() % 64);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(SIDE) * SIDE);
    for (UINT y = 0; y < SIDE; ++y) {
        const UINT cy = y / CELL, fy = y % CELL;
        for (UINT x = 0; x < SIDE; ++x) {
            const UINT cx = x / CELL, fx = x % CELL;
            const int top = lattice[cy * LATTICE + cx] * static_cast<int>(CELL - fx) +
                            lattice[cy * LATTICE + cx + 1] * static_cast<int>(fx);
            const int bottom = lattice[(cy + 1) * LATTICE + cx] * static_cast<int>(CELL - fx) +
                               lattice[(cy + 1) * LATTICE + cx + 1] * static_cast<int>(fx);
            const int blotch = (top * static_cast<int>(CELL - fy) + bottom * static_cast<int>(fy)) /
                               static_cast<int>(CELL * CELL);
            const int grain = static_cast<int>(next() % 4);
            const auto channel = [&](int ramp) { return static_cast<std::uint32_t>((ramp + blotch + grain) & 255); };
            pixels[static_cast<std::size_t>(y) * SIDE + x] = 0xFF000000 | channel(static_cast<int>(x / 12)) << 16 |
                                                             channel(static_cast<int>(y / 12)) << 8 |
                                                             channel(static_cast<int>((x + y) / 24));
        }
    }
    return pixels;
}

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
        request.format = D3DFMT_DXT1;
        const d3dx::TEXTURE_LAYOUT layout = d3dx::PlanTexture(file.info, request);
        Bytes texels;
        for (const d3dx::SURFACE_BITS& level : d3dx::BuildLevels(file, 0, layout, request))
            texels.insert(texels.end(), level.bits.begin(), level.bits.end());
        return Dds(DdsFourCCSpec(D3DFMT_DXT1, SIDE, SIDE, layout.levels), texels);
    }();
    return dds;
}

const Bytes& ArgbDds()
{
    static const Bytes dds = Dds(DdsArgbSpec(SIDE, SIDE, 1), ArgbBytes(Picture()));
    return dds;
}

void Decode(benchmark::State& state, const Bytes& file)
{
    for (auto _ : state) {
        d3dx::IMAGE_FILE image;
        benchmark::DoNotOptimize(d3dx::ReadImageFile(file.data(), file.size(), false, image));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}

// What D3DXCreateTextureFromFileInMemoryEx does before the device: the file
// read and the full chain of levels in the file's format.
void Levels(benchmark::State& state, const Bytes& file)
{
    for (auto _ : state) {
        d3dx::IMAGE_FILE image;
        d3dx::ReadImageFile(file.data(), file.size(), false, image);
        const d3dx::TEXTURE_REQUEST request;
        const d3dx::TEXTURE_LAYOUT layout = d3dx::PlanTexture(image.info, request);
        benchmark::DoNotOptimize(d3dx::BuildLevels(image, 0, layout, request));
    }
}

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
    static Device& Get()
    {
        static Device device;
        return device;
    }

    IDirect3DDevice9* device = nullptr;

private:
    Device()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"TidewickD3dxBench";
        RegisterClassW(&wc);
        m_Wnd = CreateWindowW(wc.lpszClassName, L"D3DX", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                              nullptr, nullptr, nullptr);
        m_D3d = Direct3DCreate9(D3D_SDK_VERSION);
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
        p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        if (FAILED(m_D3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Wnd, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                       &p, &device)))
            device = nullptr;
    }

    HWND m_Wnd = nullptr;
    IDirect3D9* m_D3d = nullptr;
};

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
            state.SkipWithError("the device makes no textures");
            return;
        }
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
        const Clock::time_point decoded = Clock::now();
        IDirect3DTexture9* texture = nullptr;
        const HRESULT hr = D3DXCreateTextureFromFileInMemory(device, png.data(), static_cast<UINT>(png.size()),
                                                             &texture);
        if (FAILED(hr) || !pixels) {
            state.SkipWithError("the PNG makes no texture");
            return;
        }
        texture->Release();
        const Clock::time_point loaded = Clock::now();
        decoding += decoded - start;
        loading += loaded - decoded;
        state.SetIterationTime(std::chrono::duration<double>(loaded - decoded).count());
    }
    state.counters["decode_ms"] = 1000 * decoding.count() / static_cast<double>(state.iterations());
    state.counters["ratio"] = loading.count() / decoding.count();
}
BENCHMARK(BM_TexturePngAgainstDecoding)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);

std::vector<std::wstring> Captions()
{
    std::vector<std::wstring> captions;
    for (int i = 0; i < STRINGS; ++i)
        captions.push_back(L"Score " + std::to_wstring(i * 37 % 100000));
    return captions;
}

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
    const d3dx::GlyphLookup lookup = [&glyph](std::uint32_t) { return &glyph; };
    for (auto _ : state)
        for (int i = 0; i < STRINGS; ++i) {
            const RECT rect = CaptionRect(i);
            benchmark::DoNotOptimize(d3dx::LayoutText(captions[i], &rect, 0x125, 12, 3, lookup));
        }
    state.SetItemsProcessed(state.iterations() * STRINGS);
}
BENCHMARK(BM_LayoutStrings)->Unit(benchmark::kMillisecond);

// A frame of 2,000 captions, centred as the screens draw them (0x125).
void BM_DrawStrings(benchmark::State& state)
{
    IDirect3DDevice9* device = Device::Get().device;
    if (!device) {
        state.SkipWithError("no Direct3D 9 device");
        return;
    }
    ID3DXFont* font = nullptr;
    if (FAILED(D3DXCreateFontW(device, -12, 0, FW_NORMAL, 1, FALSE, EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS,
                               ANTIALIASED_QUALITY, 0, L"Arial", &font))) {
        state.SkipWithError("no font");
        return;
    }
    const std::vector<std::wstring> captions = Captions();
    for (auto _ : state) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        bool drawn = true;
        for (int i = 0; i < STRINGS; ++i) {
            RECT rect = CaptionRect(i);
            drawn = font->DrawTextW(nullptr, captions[i].c_str(), -1, &rect, 0x125, 0xFFFFFFFF) != 0 && drawn;
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        if (!drawn) {
            state.SkipWithError("the device draws no text yet");
            break;
        }
    }
    font->Release();
    state.SetItemsProcessed(state.iterations() * STRINGS);
}
BENCHMARK(BM_DrawStrings)->Unit(benchmark::kMillisecond);

} // namespace
