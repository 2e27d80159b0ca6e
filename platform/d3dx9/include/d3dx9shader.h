// D3DX 9 shader compiler types that effect creation takes.
#pragma once

#include <d3d9.h>

#define D3DXSHADER_DEBUG (1 << 0)
#define D3DXSHADER_SKIPVALIDATION (1 << 1)
#define D3DXSHADER_SKIPOPTIMIZATION (1 << 2)
#define D3DXSHADER_PACKMATRIX_ROWMAJOR (1 << 3)
#define D3DXSHADER_PACKMATRIX_COLUMNMAJOR (1 << 4)
#define D3DXSHADER_PARTIALPRECISION (1 << 5)

// A handle has the same type as a string, so a parameter name converts to one without a cast and
// the compiler cannot tell the two apart.
typedef LPCSTR D3DXHANDLE;
typedef D3DXHANDLE* LPD3DXHANDLE;

typedef struct _D3DXMACRO {
    LPCSTR Name;
    LPCSTR Definition;
} D3DXMACRO, *LPD3DXMACRO;

typedef enum _D3DXINCLUDE_TYPE {
    D3DXINC_LOCAL,
    D3DXINC_SYSTEM,
    // Keeps the enum 32 bits wide.
    D3DXINC_FORCE_DWORD = 0x7fffffff
} D3DXINCLUDE_TYPE;

struct ID3DXInclude {
    STDMETHOD(Open)(D3DXINCLUDE_TYPE IncludeType, LPCSTR pFileName, LPCVOID pParentData, LPCVOID* ppData,
                    UINT* pBytes) PURE;
    STDMETHOD(Close)(LPCVOID pData) PURE;

protected:
    // Not virtual and protected, so code holding the interface cannot delete an include handler
    // through it.
    ~ID3DXInclude() = default;
};
typedef ID3DXInclude* LPD3DXINCLUDE;
