// Event queries over OpenGL fences.
#include <chrono>

#include "DeviceFixture.hpp"

namespace {

using QueryTest = DeviceFixture;

TEST_F(QueryTest, EventQueryReportsWhenTheGpuIsDone)
{
    // A null output pointer makes CreateQuery a support probe: it answers for the type and creates
    // no object.
    EXPECT_EQ(m_Device->CreateQuery(D3DQUERYTYPE_EVENT, nullptr), D3D_OK) << "event queries are available";
    EXPECT_EQ(m_Device->CreateQuery(D3DQUERYTYPE_OCCLUSION, nullptr), D3DERR_NOTAVAILABLE);
    IDirect3DQuery9* query = nullptr;
    ASSERT_EQ(m_Device->CreateQuery(D3DQUERYTYPE_EVENT, &query), D3D_OK);
    EXPECT_EQ(query->GetType(), D3DQUERYTYPE_EVENT);
    EXPECT_EQ(query->GetDataSize(), sizeof(BOOL));
    // An event marks a single point in the command stream, so it has an end but no begin.
    EXPECT_EQ(query->Issue(D3DISSUE_BEGIN), D3DERR_INVALIDCALL);

    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u + frame, 1.0f, 0), D3D_OK);
        ASSERT_EQ(query->Issue(D3DISSUE_END), D3D_OK);
        // However loaded the machine, the renderer finishes well within the limit.
        BOOL done = FALSE;
        HRESULT hr = S_FALSE;
        // hr starts as S_FALSE, so GetData is polled at least once; the deadline turns a fence
        // that never signals into a failure instead of a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (hr == S_FALSE && std::chrono::steady_clock::now() < deadline)
            hr = query->GetData(&done, sizeof done, D3DGETDATA_FLUSH);
        EXPECT_EQ(hr, S_OK);
        EXPECT_TRUE(done);
    }
    BOOL done = FALSE;
    EXPECT_EQ(query->GetData(&done, 1, D3DGETDATA_FLUSH), D3DERR_INVALIDCALL);

    // Once the device is lost, Issue still succeeds and GetData reports the loss, which also ends
    // a loop that waits on S_FALSE.
    D3D9Layer_LoseDevice(m_Device);
    ASSERT_EQ(query->Issue(D3DISSUE_END), D3D_OK);
    EXPECT_EQ(query->GetData(&done, sizeof done, D3DGETDATA_FLUSH), D3DERR_DEVICELOST);
    query->Release();
}

} // namespace
