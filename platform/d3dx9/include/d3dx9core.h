// D3DX 9 core: the data buffer and the font.
#pragma once

#include <d3d9.h>

// ---- GDI's font values and text-format flags, which the font takes ----------------
#ifndef LF_FACESIZE
#define LF_FACESIZE 32
#endif
#ifndef FW_NORMAL
#define FW_NORMAL 400
#endif
#ifndef FW_BOLD
#define FW_BOLD 700
#endif
#ifndef DEFAULT_CHARSET
#define DEFAULT_CHARSET 1
#endif
#ifndef EASTEUROPE_CHARSET
#define EASTEUROPE_CHARSET 238
#endif
#ifndef OUT_DEFAULT_PRECIS
#define OUT_DEFAULT_PRECIS 0
#endif
#ifndef ANTIALIASED_QUALITY
#define ANTIALIASED_QUALITY 4
#endif
#ifndef DEFAULT_PITCH
#define DEFAULT_PITCH 0
#endif
#ifndef FF_DONTCARE
#define FF_DONTCARE 0
#endif

#ifndef DT_TOP
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_SINGLELINE 0x00000020
#define DT_NOCLIP 0x00000100
#endif

#ifndef _TEXTMETRICW_DEFINED
#define _TEXTMETRICW_DEFINED
typedef struct tagTEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICW, *PTEXTMETRICW, *LPTEXTMETRICW;
#endif

// ---- ID3DXBuffer -------------------------------------------------------------------
inline const IID IID_ID3DXBuffer = {0x8BA5FB08, 0x5195, 0x40E2, {0xAC, 0x58, 0x0D, 0x98, 0x9C, 0x3A, 0x01, 0x02}};

struct ID3DXBuffer : public IUnknown {
    STDMETHOD_(LPVOID, GetBufferPointer)() PURE;
    STDMETHOD_(DWORD, GetBufferSize)() PURE;
};
typedef ID3DXBuffer* LPD3DXBUFFER;

HRESULT WINAPI D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer);

// ---- ID3DXFont ---------------------------------------------------------------------
// Text is drawn without a sprite; the type exists for the signature.
struct ID3DXSprite;
typedef ID3DXSprite* LPD3DXSPRITE;

typedef struct _D3DXFONT_DESCW {
    INT Height;
    UINT Width;
    UINT Weight;
    UINT MipLevels;
    BOOL Italic;
    BYTE CharSet;
    BYTE OutputPrecision;
    BYTE Quality;
    BYTE PitchAndFamily;
    WCHAR FaceName[LF_FACESIZE];
} D3DXFONT_DESCW, *LPD3DXFONT_DESCW;

inline const IID IID_ID3DXFont = {0xD79DBB70, 0x5F21, 0x4D36, {0xBB, 0xC2, 0xFF, 0x52, 0x5C, 0x21, 0x3C, 0xDC}};

// Glyphs come from the face fontconfig matches for the name, weight and italics,
// rasterised by FreeType and kept in textures of the managed pool, so a device
// reset keeps them. DrawTextW draws in back-buffer pixels whatever the current
// transforms, and leaves the device states it changes as it found them.
struct ID3DXFont : public IUnknown {
    STDMETHOD(GetDevice)(LPDIRECT3DDEVICE9* ppDevice) PURE;
    STDMETHOD(GetDescW)(D3DXFONT_DESCW* pDesc) PURE;
    STDMETHOD_(BOOL, GetTextMetricsW)(TEXTMETRICW* pTextMetrics) PURE;
    // Count -1: up to the terminator; a terminator also ends a counted text.
    // Returns the height of the text, or with DT_VCENTER or DT_BOTTOM the
    // distance from the rectangle's top to the text's bottom; 0 on failure or
    // for empty text.
    STDMETHOD_(INT, DrawTextW)(LPD3DXSPRITE pSprite, LPCWSTR pString, INT Count, LPRECT pRect, DWORD Format,
                               D3DCOLOR Color) PURE;
    STDMETHOD(OnLostDevice)() PURE;
    STDMETHOD(OnResetDevice)() PURE;
};
typedef ID3DXFont* LPD3DXFONT;

// A negative height is the character (em) height in pixels, a positive one the
// cell height (ascent + descent). Width, mip levels, output precision, quality
// and pitch are accepted and play no part: glyphs are always antialiased.
HRESULT WINAPI D3DXCreateFontW(LPDIRECT3DDEVICE9 pDevice, INT Height, UINT Width, UINT Weight, UINT MipLevels,
                               BOOL Italic, DWORD CharSet, DWORD OutputPrecision, DWORD Quality,
                               DWORD PitchAndFamily, LPCWSTR pFaceName, LPD3DXFONT* ppFont);
#define D3DXCreateFont D3DXCreateFontW
