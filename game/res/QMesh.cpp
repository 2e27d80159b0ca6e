/*
 * Loads a mesh file, puts its geometry into managed buffers and computes skinned vertices on the
 * processor. OnLoad parses the file into the contents, from which OnDeviceCreate fills an index
 * buffer and, for an unskinned mesh, a vertex buffer. Skinned meshes are served by
 * GetSkinnedVertices instead: MakeKey turns the request into a cache key, FindOrAddVertices looks
 * for finished vertices, and on a miss ComputePose supplies the bone matrices from its own cache.
 * The mesh has to be loaded before it is sampled or posed, or the contents checks throw.
 */
#include "game/res/QMesh.hpp"

#include <cstring>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/Tokenizer.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/Framework.hpp"
#include "game/res/ComRelease.hpp"
#include "game/res/DefinitionReader.hpp"
#include "game/res/QMeshAnimation.hpp"
#include "game/res/QMeshReader.hpp"
#include "game/res/QMeshSkinning.hpp"
#include "game/res/QMesh_pimpl.hpp"
#include "game/res/ResManager.hpp"
#include "game/res/ResourceFile.hpp"

namespace res {

namespace {

const wchar_t* const SOURCE = L"QMesh";

// Poses kept beyond those of the current frame.
constexpr std::size_t POSE_CACHE_ENTRIES = 8;

// Copies the bytes into a whole-locked managed buffer that is new, releasing
// it when the copy fails.
template <typename BUFFER>
void Fill(BUFFER*& buffer, const void* data, std::size_t bytes, const wchar_t* lockFailure)
{
    void* locked = nullptr;
    HRESULT hr = buffer->Lock(0, 0, &locked, 0);
    if (FAILED(hr)) {
        SafeRelease(buffer);
        throw common::DirectXError(hr, lockFailure, SOURCE, __LINE__);
    }
    // An empty vector may give a null data pointer, which memcpy must not be passed even for 0
    // bytes.
    if (bytes > 0)
        std::memcpy(locked, data, bytes);
    buffer->Unlock();
}

} // namespace

QMesh::QMesh(const std::wstring& name, const std::wstring& context, const std::wstring& fileName,
             std::uint32_t cacheSize)
    : D3dResource(name, context), m_Pimpl(std::make_unique<QMesh_pimpl>())
{
    m_Pimpl->FileName = fileName;
    m_Pimpl->CacheSize = cacheSize;
}

QMesh::~QMesh()
{
    // By the time the base destructors run, this class's OnDeviceDestroy is out of reach.
    ReleaseBuffers();
}

void QMesh::RegisterResourceType()
{
    g_ResManager->RegisterResourceType(L"QMesh", &QMesh::CreateResource);
}

// Reads a quoted file name, an optional cache size and a semicolon, as in "a.msh" CacheSize =
// 4096; and moves past them. The object is made only after the semicolon, so a syntax error leaves
// nothing registered with the manager.
IResource* QMesh::CreateResource(const std::wstring& name, const std::wstring& context, common::Tokenizer& tokenizer)
{
    tokenizer.Expect(common::TOKEN_STRING);
    const std::wstring fileName = tokenizer.GetString();
    tokenizer.Next();
    const std::uint32_t cacheSize = ReadOptionalUnsigned(tokenizer, L"CacheSize", DEFAULT_CACHE_SIZE);
    tokenizer.ExpectSymbol(L';');
    tokenizer.Next();
    return new QMesh(name, context, fileName, cacheSize);
}

const std::wstring& QMesh::GetFileName() const
{
    return m_Pimpl->FileName;
}

std::uint32_t QMesh::GetCacheSize() const
{
    return m_Pimpl->CacheSize;
}

void QMesh::OnLoad()
{
    try {
        LogResource(L"QMesh: \"" + GetName() + L"\" Loading from \"" + m_Pimpl->FileName + L"\"");
        const std::vector<unsigned char> bytes = ReadResourceFile(m_Pimpl->FileName);
        // Parsing goes into a local, so a file that cannot be read throws before the mesh's own
        // contents change.
        QMESH_CONTENTS contents;
        QMeshReader(bytes.data(), static_cast<std::uint32_t>(bytes.size())).Read(contents);
        // OnDeviceCreate reads these contents, so they have to be in place before the base class
        // takes over.
        m_Pimpl->Contents = std::move(contents);
        m_Pimpl->Loaded = true;
        try {
            D3dResource::OnLoad();
        } catch (...) {
            // The index buffer may already exist when the vertex buffer fails. Everything stored
            // above is undone, so a failed load does not leave contents that pass for loaded.
            ReleaseBuffers();
            m_Pimpl->Contents = QMESH_CONTENTS();
            m_Pimpl->Loaded = false;
            throw;
        }
    } catch (common::Error& error) {
        error.AddLine(L"Cannot load mesh from file \"" + m_Pimpl->FileName + L"\"", SOURCE, __LINE__);
        throw;
    }
}

void QMesh::OnUnload()
{
    D3dResource::OnUnload();
    // Poses belong to the bones and animations being dropped. Finished vertices stay cached, and
    // FindOrAddVertices checks their count before handing them out.
    m_Pimpl->PoseCache.Clear();
    m_Pimpl->Contents = QMESH_CONTENTS();
    m_Pimpl->Loaded = false;
}

// Builds the buffers from the contents kept in memory, so a new device needs no second read of the
// file. Each new buffer is filled before it replaces the old one: if creating or filling it fails,
// the member keeps what it had.
void QMesh::OnDeviceCreate()
{
    try {
        IDirect3DDevice9* device = MustGetDevice();
        const QMESH_CONTENTS& contents = m_Pimpl->Contents;
        // Indices are 16 bits wide: 36 of them take 72 bytes.
        const std::size_t indexBytes = contents.Indices.size() * sizeof(std::uint16_t);
        IDirect3DIndexBuffer9* indexBuffer = nullptr;
        HRESULT hr = device->CreateIndexBuffer(static_cast<UINT>(indexBytes), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                               &indexBuffer, nullptr);
        if (FAILED(hr))
            throw common::DirectXError(hr, L"CreateIndexBuffer failed.", SOURCE, __LINE__);
        Fill(indexBuffer, contents.Indices.data(), indexBytes, L"IDirect3DIndexBuffer9::Lock failed.");
        SafeRelease(m_Pimpl->IndexBuffer);
        m_Pimpl->IndexBuffer = indexBuffer;
        // Vertices of a skinned mesh change with the pose and are computed on request, so no
        // vertex buffer is made for them.
        if (contents.Header.IsSkinned())
            return;
        IDirect3DVertexBuffer9* vertexBuffer = nullptr;
        hr = device->CreateVertexBuffer(static_cast<UINT>(contents.Vertices.size()), 0, contents.VertexFormat,
                                        D3DPOOL_MANAGED, &vertexBuffer, nullptr);
        if (FAILED(hr))
            throw common::DirectXError(hr, L"CreateVertexBuffer failed.", SOURCE, __LINE__);
        Fill(vertexBuffer, contents.Vertices.data(), contents.Vertices.size(), L"IDirect3DVertexBuffer9::Lock failed.");
        SafeRelease(m_Pimpl->VertexBuffer);
        m_Pimpl->VertexBuffer = vertexBuffer;
    } catch (common::Error& error) {
        error.AddLine((common::Formatter(L"res::QMesh::OnDeviceCreate: Name=#") % GetName()).str(), SOURCE, __LINE__);
        throw;
    }
}

void QMesh::OnDeviceDestroy()
{
    ReleaseBuffers();
}

void QMesh::ReleaseBuffers()
{
    SafeRelease(m_Pimpl->VertexBuffer);
    SafeRelease(m_Pimpl->IndexBuffer);
}

// Guards the getters: without the flag an unloaded mesh would hand out empty contents as if they
// were real.
const QMESH_CONTENTS& QMesh::MustGetContents() const
{
    if (!m_Pimpl->Loaded)
        throw common::Error((common::Formatter(L"Mesh \"#\" is not loaded.") % GetName()).str(), SOURCE, __LINE__);
    return m_Pimpl->Contents;
}

const QMESH_CONTENTS& QMesh::MustGetSkinned() const
{
    const QMESH_CONTENTS& contents = MustGetContents();
    if (!contents.Header.IsSkinned())
        throw common::Error((common::Formatter(L"Mesh \"#\" is not skinned.") % GetName()).str(), SOURCE, __LINE__);
    return contents;
}

const QMESH_HEADER& QMesh::GetHeader() const
{
    return MustGetContents().Header;
}

const std::vector<SharedPtr<QMESH_SUBSET>>& QMesh::GetSubsets() const
{
    return MustGetContents().Subsets;
}

const std::vector<SharedPtr<QMESH_BONE>>& QMesh::GetBones() const
{
    return MustGetContents().Bones;
}

const QMESH_BONE& QMesh::GetBone(std::uint16_t id) const
{
    const std::vector<SharedPtr<QMESH_BONE>>& bones = MustGetContents().Bones;
    if (id >= bones.size())
        throw common::Error((common::Formatter(L"Mesh \"#\" has no bone #.") % GetName() % std::uint32_t{id}).str(),
                            SOURCE, __LINE__);
    return *bones[id];
}

// Keys are stored for the bones after the root, so the index is one less than the id. With a
// BoneCount of 3, ids 1 to 3 give 0 to 2, while 0 and 4 throw.
std::uint32_t QMesh::MustGetKeyIndex(std::uint16_t boneId) const
{
    // The root has no keys.
    if (boneId == 0 || boneId > MustGetSkinned().Header.BoneCount)
        throw common::Error((common::Formatter(L"Mesh \"#\" has no animated bone #.") % GetName() % std::uint32_t{boneId})
                                .str(),
                            SOURCE, __LINE__);
    return boneId - 1u;
}

const std::vector<SharedPtr<QMESH_ANIMATION>>& QMesh::GetAnimations() const
{
    return MustGetContents().Animations;
}

const QMESH_ANIMATION& QMesh::GetAnimation(std::int32_t index) const
{
    const std::vector<SharedPtr<QMESH_ANIMATION>>& animations = MustGetContents().Animations;
    if (index < 0 || static_cast<std::size_t>(index) >= animations.size())
        throw common::Error((common::Formatter(L"Mesh \"#\" has no animation #.") % GetName() % index).str(), SOURCE,
                            __LINE__);
    return *animations[static_cast<std::size_t>(index)];
}

IDirect3DIndexBuffer9* QMesh::GetIndexBuffer() const
{
    return m_Pimpl->IndexBuffer;
}

IDirect3DVertexBuffer9* QMesh::GetVertexBuffer() const
{
    return m_Pimpl->VertexBuffer;
}

// Reads the contents unchecked: an unloaded mesh gives the value of an empty QMESH_CONTENTS
// instead of an error.
std::uint32_t QMesh::GetVertexFormat() const
{
    return m_Pimpl->Contents.VertexFormat;
}

std::uint32_t QMesh::GetVertexSize() const
{
    return m_Pimpl->Contents.VertexSize;
}

// Finds the keys for the time and interpolates the bone's position from them. The animation is
// fetched first, so a bad index or an unloaded mesh is reported before the bone id is looked at.
common::VEC3 QMesh::SamplePosition(std::int32_t animation, std::uint16_t boneId, float time) const
{
    const QMESH_ANIMATION& sampled = GetAnimation(animation);
    return InterpolatePosition(FindKeySpan(sampled, time), MustGetKeyIndex(boneId));
}

common::QUATERNION QMesh::SampleRotation(std::int32_t animation, std::uint16_t boneId, float time) const
{
    const QMESH_ANIMATION& sampled = GetAnimation(animation);
    return InterpolateRotation(FindKeySpan(sampled, time), MustGetKeyIndex(boneId));
}

float QMesh::SampleScale(std::int32_t animation, std::uint16_t boneId, float time) const
{
    const QMESH_ANIMATION& sampled = GetAnimation(animation);
    return InterpolateScale(FindKeySpan(sampled, time), MustGetKeyIndex(boneId));
}

const std::vector<common::MATRIX>& QMesh::GetBindMatrices()
{
    const QMESH_CONTENTS& contents = MustGetSkinned();
    // Made once; again only should a reload find another skeleton in the file.
    if (m_Pimpl->BindMatrices.size() != contents.Bones.size())
        m_Pimpl->BindMatrices = ComputeInverseBindMatrices(contents.Bones);
    return m_Pimpl->BindMatrices;
}

// Makes requests that give the same pose share a key. An animation without a positive duration
// looks the same at any time, so its time becomes 0: times 1.5 and 7.0 both end as 0. Written as a
// negated comparison, the test also catches a NaN duration. A bad animation index throws here,
// before either cache is searched.
QMESH_POSE_KEY QMesh::MakeKey(std::int32_t animationA, float timeA, std::int32_t animationB, float timeB,
                              float weight) const
{
    QMESH_POSE_KEY key{animationA, timeA, animationB, timeB, weight};
    if (!(GetAnimation(animationA).Duration > 0.0f))
        key.TimeA = 0.0f;
    if (animationB != QMESH_NO_ANIMATION && !(GetAnimation(animationB).Duration > 0.0f))
        key.TimeB = 0.0f;
    return key;
}

// Returns the skin matrices for one animation or a blend of two, reusing a cached pose that Find
// accepts for the tolerance. The matrices belong to the cache, so the pointer lasts only as long
// as the entry stays there.
const common::MATRIX* QMesh::ComputePose(float tolerance, std::int32_t animationA, float timeA,
                                         std::int32_t animationB, float timeB, float weight)
{
    const QMESH_CONTENTS& contents = MustGetSkinned();
    const QMESH_POSE_KEY key = MakeKey(animationA, timeA, animationB, timeB, weight);
    const std::uint32_t frameNumber = frame::g_FrameNumber;
    if (const QMESH_POSE_ENTRY* found = m_Pimpl->PoseCache.Find(key, tolerance, frameNumber))
        return found->Matrices;
    SharedPtr<QMESH_POSE_ENTRY> entry(new QMESH_POSE_ENTRY{frameNumber, key, {}});
    const QMESH_ANIMATION* b = animationB == QMESH_NO_ANIMATION ? nullptr : &GetAnimation(animationB);
    ComputeSkinMatrices(contents.Bones, GetBindMatrices(), GetAnimation(animationA), key.TimeA, b, key.TimeB, weight,
                        entry->Matrices);
    m_Pimpl->PoseCache.Add(entry);
    m_Pimpl->PoseCache.Trim(POSE_CACHE_ENTRIES, frameNumber);
    return entry->Matrices;
}

const QMESH_SKINNED_VERTEX* QMesh::GetSkinnedVertices(float tolerance, std::int32_t animationA, float timeA,
                                                      std::int32_t animationB, float timeB, float weight)
{
    // FindOrAddVertices reads the contents without a check, so this call is what stops an unloaded
    // or unskinned mesh.
    MustGetSkinned();
    return FindOrAddVertices(tolerance, MakeKey(animationA, timeA, animationB, timeB, weight))->Vertices.data();
}

const QMESH_SKINNED_VERTEX* QMesh::GetRestPoseVertices()
{
    MustGetSkinned();
    // Without an animation A the key stands for the rest pose, and ComputePose is skipped.
    return FindOrAddVertices(1.0f, {QMESH_NO_ANIMATION, 0.0f, QMESH_NO_ANIMATION, 0.0f, 0.0f})->Vertices.data();
}

const QMESH_VERTEX_ENTRY* QMesh::FindOrAddVertices(float tolerance, const QMESH_POSE_KEY& key)
{
    const QMESH_CONTENTS& contents = m_Pimpl->Contents;
    const std::uint32_t frameNumber = frame::g_FrameNumber;
    const std::uint32_t vertexCount = contents.Header.VertexCount;
    if (const QMESH_VERTEX_ENTRY* found = m_Pimpl->VertexCache.Find(key, tolerance, frameNumber)) {
        if (found->Vertices.size() == vertexCount)
            return found;
        // Kept from a load of a file that has changed since: callers copy
        // vertex count vertices, so none of those entries may be handed out.
        m_Pimpl->VertexCache.Clear();
    }
    SharedPtr<QMESH_VERTEX_ENTRY> entry(new QMESH_VERTEX_ENTRY{frameNumber, key, {}});
    // Both branches below write through the raw pointer, so the room must exist first.
    entry->Vertices.resize(vertexCount);
    if (key.AnimationA == QMESH_NO_ANIMATION) {
        CopyRestPoseVertices(contents.Vertices.data(), contents.VertexSize, vertexCount, entry->Vertices.data());
    } else {
        const common::MATRIX* matrices =
            ComputePose(tolerance, key.AnimationA, key.TimeA, key.AnimationB, key.TimeB, key.Weight);
        SkinVertices(contents.Vertices.data(), contents.VertexSize, vertexCount, matrices, entry->Vertices.data());
    }
    m_Pimpl->VertexCache.Add(entry);
    // The byte budget becomes a number of entries, rounded down: 1000 bytes at 300 an entry allow
    // 3. The returned pointer relies on the cache keeping the entry just added.
    m_Pimpl->VertexCache.Trim(m_Pimpl->CacheSize / QMeshVertexEntryBytes(vertexCount), frameNumber);
    return entry.get();
}

std::size_t QMesh::GetPoseCacheCount() const
{
    return m_Pimpl->PoseCache.GetCount();
}

std::size_t QMesh::GetVertexCacheCount() const
{
    return m_Pimpl->VertexCache.GetCount();
}

} // namespace res
