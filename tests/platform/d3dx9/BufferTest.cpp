/*
 * Follows one D3DX buffer from creation to its last release, checking size, zero fill and
 * interface queries, with the return values of Release serving as the reference count.
 */
#include <gtest/gtest.h>

#include <d3dx9.h>

TEST(D3dxBuffer, HoldsZeroedBytes)
{
    ID3DXBuffer* buffer = nullptr;
    ASSERT_EQ(D3DXCreateBuffer(6, &buffer), D3D_OK);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetBufferSize(), 6u);
    const BYTE* bytes = static_cast<const BYTE*>(buffer->GetBufferPointer());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bytes[i], 0);
    IUnknown* unknown = nullptr;
    ASSERT_EQ(buffer->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    // The successful query added a second reference, so one remains here.
    EXPECT_EQ(unknown->Release(), 1u);
    void* other = nullptr;
    EXPECT_EQ(buffer->QueryInterface(IID_ID3DXFont, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(D3DXCreateBuffer(1, nullptr), D3DERR_INVALIDCALL);
}
