// The resource manager without a device: the three states and the lock count,
// names and the typed lookup, the housekeeping's idle and aggressive clean-ups
// with memory figures the test sets, the events, the two device parts of a
// Direct3D resource, and the sweep of the manager's destructor.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/frame/Device.hpp"
#include "game/res/D3dCubeTexture.hpp"
#include "game/res/D3dCursor.hpp"
#include "game/res/D3dEffect.hpp"
#include "game/res/D3dFont.hpp"
#include "game/res/D3dIndexBuffer.hpp"
#include "game/res/D3dResource.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/D3dTextureSurface.hpp"
#include "game/res/D3dVertexBuffer.hpp"
#include "game/res/ResManager_pimpl.hpp"
#include "tests/game/res/ResTestSupport.hpp"

namespace {

using restest::ErrorLines;
using restest::ManagerFixture;
using restest::Now;
using restest::SetNow;
using res::IResource;

// Counts its loads and unloads, fails them when told to, and notes its events
// and its deletion.
class CountingResource : public IResource {
public:
    // The object must be made with new and is not deleted by the test, because the manager it
    // registers with deletes what is left in its own destructor. The list behind deleted is
    // borrowed and must outlive the resource. Pass it only where deletions are being checked.
    explicit CountingResource(const std::wstring& name, std::vector<std::wstring>* deleted = nullptr)
        : IResource(name, L"ctx"), m_Deleted(deleted)
    {
    }
    // The name is read here while the IResource base still exists, since a base is destroyed after
    // the body of the derived destructor. The list therefore gets the names in the order of
    // deletion.
    ~CountingResource() override
    {
        if (m_Deleted != nullptr)
            m_Deleted->push_back(GetName());
    }

    // The type is noted before the throw, so an event that fails still appears in Events.
    void OnEvent(int type, void*) override
    {
        Events.push_back(type);
        if (FailEvents)
            throw common::Error(L"event failed", L"Test", 1);
    }

    int Loads = 0;
    int Unloads = 0;
    bool FailLoad = false;
    bool FailUnload = false;
    bool FailEvents = false;
    std::vector<int> Events;

protected:
    // The throw comes before the count, so Loads holds successful loads only. A resource that
    // failed once and then loaded shows 1, not 2.
    void OnLoad() override
    {
        if (FailLoad)
            throw common::Error(L"load failed", L"Test", 1);
        ++Loads;
    }
    // Here the count comes before the throw, the reverse of OnLoad. Unloads therefore tells that
    // the call was made, even if it then failed, which the test of swallowed errors relies on.
    void OnUnload() override
    {
        ++Unloads;
        if (FailUnload)
            throw common::Error(L"unload failed", L"Test", 1);
    }

private:
    std::vector<std::wstring>* m_Deleted;
};

// Adds nothing to its base but a dynamic type of its own, so that the typed lookup has a class to
// refuse although a cast to CountingResource would succeed.
class DerivedResource : public CountingResource {
public:
    using CountingResource::CountingResource;
};

using ResourceTest = ManagerFixture;

TEST_F(ResourceTest, ConstructionRegistersAnUnloadedResource)
{
    // The clock is moved off its start before the construction, so that 7.5 as the last use can
    // only have come from the constructor reading the clock.
    SetNow(7.5f);
    auto* r = new CountingResource(L"a");
    EXPECT_EQ(r->GetState(), res::Unloaded);
    EXPECT_EQ(r->GetLockCount(), 0);
    EXPECT_EQ(r->GetLastUse(), 7.5f);
    EXPECT_EQ(r->GetContext(), L"ctx");
    EXPECT_EQ(res::g_ResManager->FindResource(L"a"), r);
    EXPECT_EQ(r->Loads, 0) << "contents are made on first use";
}

// Before each call whose last use is checked, the clock moves to a new value, so the reading tells
// which call stamped it. Load, the last Unlock and an Unlock with no lock held all count as uses.
TEST_F(ResourceTest, LoadLockAndUnlockMoveTheStateAndTheLockCount)
{
    auto* r = new CountingResource(L"a");
    SetNow(1.0f);
    r->Load();
    EXPECT_EQ(r->GetState(), res::Loaded);
    EXPECT_EQ(r->Loads, 1);
    EXPECT_EQ(r->GetLastUse(), 1.0f);
    SetNow(2.0f);
    r->Load();
    EXPECT_EQ(r->Loads, 1) << "a loaded resource is not loaded again";
    EXPECT_EQ(r->GetLastUse(), 2.0f);

    SetNow(3.0f);
    r->Lock();
    r->Lock();
    EXPECT_EQ(r->GetState(), res::Locked);
    EXPECT_EQ(r->GetLockCount(), 2);
    EXPECT_EQ(r->Loads, 1);
    // The count goes from 2 to 1, and the state leaves Locked only when it reaches 0.
    r->Unlock();
    EXPECT_EQ(r->GetState(), res::Locked) << "two locks need two unlocks";
    SetNow(4.0f);
    r->Unlock();
    EXPECT_EQ(r->GetState(), res::Loaded);
    EXPECT_EQ(r->GetLockCount(), 0);
    EXPECT_EQ(r->GetLastUse(), 4.0f);
    SetNow(5.0f);
    r->Unlock();
    EXPECT_EQ(r->GetState(), res::Loaded);
    EXPECT_EQ(r->GetLockCount(), 0) << "the count does not go below 0";
    EXPECT_EQ(r->GetLastUse(), 5.0f) << "an unlock of a Loaded resource is still a use";

    auto* fresh = new CountingResource(L"b");
    fresh->Lock();
    EXPECT_EQ(fresh->GetState(), res::Locked) << "locking an Unloaded resource loads it";
    EXPECT_EQ(fresh->Loads, 1);
    EXPECT_EQ(fresh->GetLockCount(), 1);

    // Unlocking an Unloaded resource stamps the time but neither loads it nor changes its state.
    auto* idle = new CountingResource(L"c");
    SetNow(6.0f);
    idle->Unlock();
    EXPECT_EQ(idle->GetState(), res::Unloaded);
    EXPECT_EQ(idle->GetLastUse(), 6.0f);
}

// Load and Lock must do the failing work first and change the state, the lock count and the last
// use afterwards. The resource is constructed at time 0 and the failures happen at 9, so a stamp
// written too early would show as 9.
TEST_F(ResourceTest, AFailedLoadOrLockLeavesTheResourceAsItWas)
{
    auto* r = new CountingResource(L"broken");
    r->FailLoad = true;
    SetNow(9.0f);
    // ErrorLines gives the innermost message first and the context added by each caller after it.
    // Here that is the text thrown by OnLoad, then the line of Load.
    const std::vector<std::wstring> load = ErrorLines([&] { r->Load(); });
    ASSERT_EQ(load.size(), 2u);
    EXPECT_EQ(load[0], L"load failed");
    EXPECT_EQ(load[1], L"res::IResource::Load: Name=broken");
    const std::vector<std::wstring> lock = ErrorLines([&] { r->Lock(); });
    // Two lines and not three: a failure under Lock carries the context of Lock alone, without a
    // line from Load in between.
    ASSERT_EQ(lock.size(), 2u);
    EXPECT_EQ(lock[1], L"res::IResource::Lock: Name=broken");
    EXPECT_EQ(r->GetState(), res::Unloaded);
    EXPECT_EQ(r->GetLockCount(), 0);
    EXPECT_EQ(r->GetLastUse(), 0.0f) << "a failed load is no use";

    r->FailLoad = false;
    r->Load();
    EXPECT_EQ(r->GetState(), res::Loaded) << "the next load tries again";
}

TEST_F(ResourceTest, UnloadReleasesOnlyLoadedResourcesAndSwallowsErrors)
{
    auto* loaded = new CountingResource(L"loaded");
    auto* locked = new CountingResource(L"locked");
    auto* unloaded = new CountingResource(L"unloaded");
    auto* failing = new CountingResource(L"failing");
    loaded->Load();
    locked->Lock();
    failing->Load();
    failing->FailUnload = true;

    // One pass covers Loaded, Locked, Unloaded, a failing unload and a null pointer. Unload is
    // called through the class and takes the pointer as an argument, so null is a permitted input
    // that does nothing. An exception leaving any of these calls would end the test here.
    for (IResource* r : std::initializer_list<IResource*>{loaded, locked, unloaded, failing, nullptr})
        IResource::Unload(r);
    EXPECT_EQ(loaded->GetState(), res::Unloaded);
    EXPECT_EQ(loaded->Unloads, 1);
    EXPECT_EQ(locked->GetState(), res::Locked);
    EXPECT_EQ(locked->Unloads, 0);
    EXPECT_EQ(unloaded->Unloads, 0);
    EXPECT_EQ(failing->Unloads, 1);
    EXPECT_EQ(failing->GetState(), res::Unloaded) << "marked Unloaded all the same";

    loaded->Load();
    EXPECT_EQ(loaded->Loads, 2) << "an unloaded resource is made again on its next load";
}

TEST_F(ResourceTest, NamesAreUniqueButEmptyNamesAreNeverFound)
{
    auto* first = new CountingResource(L"same");
    // The second constructor throws, so the new expression gives back its own memory and there is
    // no pointer left to delete. The first holder keeps the name.
    const std::vector<std::wstring> lines = ErrorLines([] { new CountingResource(L"same"); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], L"Cannot add resource \"same\" - probably resource with that name already exists.");
    EXPECT_EQ(res::g_ResManager->FindResource(L"same"), first);
    EXPECT_EQ(res::g_ResManager->FindResource(L"SAME"), nullptr) << "names are case-sensitive";

    auto* a = new CountingResource(L"");
    auto* b = new CountingResource(L"");
    EXPECT_EQ(res::g_ResManager->FindResource(L""), nullptr);
    a->Load();
    b->Load();
    // Both were loaded at time 0. At 200 they have been idle longer than 120 s and the first
    // clean-up is due, so a single OnFrame is enough to show that resources missing from the name
    // lookup are still swept.
    SetNow(200.0f);
    res::g_ResManager->OnFrame();
    EXPECT_EQ(a->GetState(), res::Unloaded) << "nameless resources are housekept like any other";
    EXPECT_EQ(b->GetState(), res::Unloaded);
}

TEST_F(ResourceTest, LookupsOfAMissingName)
{
    // Recording starts before the first lookup, so the checks that follow can tell a silent miss
    // from a logged one. GetResource logs and returns null, while MustGetResource throws.
    restest::LogRecorder log;
    auto* r = new CountingResource(L"here");
    EXPECT_EQ(res::g_ResManager->GetResource(L"here"), r);
    EXPECT_TRUE(log.Messages.empty());
    EXPECT_EQ(res::g_ResManager->FindResource(L"gone"), nullptr);
    EXPECT_TRUE(log.Messages.empty()) << "FindResource is quiet";
    EXPECT_EQ(res::g_ResManager->GetResource(L"gone"), nullptr);
    ASSERT_EQ(log.Messages.size(), 1u);
    EXPECT_EQ(log.Messages[0].Level, common::LOG_ERROR);
    EXPECT_EQ(log.Messages[0].Text, L"Resource not found: \"gone\".");

    EXPECT_EQ(res::g_ResManager->MustGetResource(L"here"), r);
    const std::vector<std::wstring> lines = ErrorLines([] { res::g_ResManager->MustGetResource(L"gone"); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], L"res::ResManager::MustGetResource: Resource with name \"gone\" doesn't exist.");
}

TEST_F(ResourceTest, TheTypedLookupWantsExactlyTheClass)
{
    auto* base = new CountingResource(L"base");
    // The pointer is dropped on purpose: the manager holds the resource, and the case below
    // reaches it by name.
    new DerivedResource(L"derived");
    new res::D3dCubeTexture(L"sky", L"", L"sky.dds");
    auto* texture = new res::D3dTexture(L"wall", L"", L"wall.png", false, 0, D3DFMT_UNKNOWN);

    EXPECT_EQ(res::g_ResManager->MustGetResourceEx<CountingResource>(L"base"), base);
    EXPECT_EQ(res::g_ResManager->MustGetResourceEx<res::D3dTexture>(L"wall"), texture);

    struct CASE {
        const char* what;
        std::function<void()> call;
        std::wstring message;
    };
    // The first two messages contain type names as text, with the namespace spelled out, so
    // renaming or moving one of these classes changes the expected strings. The third message
    // comes from MustGetResource, which shows that the name is looked up before the type is
    // compared.
    const CASE cases[] = {
        {"a derived class", [] { res::g_ResManager->MustGetResourceEx<CountingResource>(L"derived"); },
         L"res::ResManager::MustGetResourceEx: Invalid resource type. Name=derived, "
         L"Expected=(anonymous namespace)::CountingResource, Current=(anonymous namespace)::DerivedResource"},
        {"a cube texture for a texture", [] { res::g_ResManager->MustGetResourceEx<res::D3dTexture>(L"sky"); },
         L"res::ResManager::MustGetResourceEx: Invalid resource type. Name=sky, Expected=res::D3dTexture, "
         L"Current=res::D3dCubeTexture"},
        {"a missing name", [] { res::g_ResManager->MustGetResourceEx<res::D3dTexture>(L"none"); },
         L"res::ResManager::MustGetResource: Resource with name \"none\" doesn't exist."},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::wstring> lines = ErrorLines(c.call);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.message);
    }
    EXPECT_EQ(res::g_ResManager->MustGetResource(L"sky")->GetState(), res::Unloaded) << "the lookup changes nothing";
}

TEST_F(ResourceTest, ATypeNameIsRegisteredOnce)
{
    // The factory is never run by this test, which checks registration alone. Registering
    // "Texture" after "texture" succeeds because type names are compared with regard to case.
    const res::ResourceFactory factory = [](const std::wstring& name, const std::wstring& context,
                                            common::Tokenizer&) -> IResource* {
        return new CountingResource(name + context);
    };
    res::g_ResManager->RegisterResourceType(L"texture", factory);
    res::g_ResManager->RegisterResourceType(L"Texture", factory);
    const std::vector<std::wstring> lines =
        ErrorLines([&] { res::g_ResManager->RegisterResourceType(L"texture", factory); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], L"Cannot register resource type: texture");
}

TEST_F(ResourceTest, TheManagerDeletesWhatIsLeftAndForgetsWhatWasDeleted)
{
    // This vector is a local, gone before TearDown runs. The manager is therefore deleted inside
    // the test; if the sweep were left to TearDown, the destructors would write into a dead
    // vector.
    std::vector<std::wstring> deleted;
    auto* early = new CountingResource(L"early", &deleted);
    new CountingResource(L"loaded", &deleted);
    new CountingResource(L"", &deleted);
    auto* locked = new CountingResource(L"locked", &deleted);
    locked->Lock();
    res::g_ResManager->MustGetResource(L"loaded")->Load();
    early->Load();
    delete early;
    EXPECT_EQ(res::g_ResManager->FindResource(L"early"), nullptr);
    // At 500 the resource "loaded" has been idle since time 0 and is due for unloading. Unloading
    // drops contents and not the object, so the list of deletions must still hold "early" alone.
    SetNow(500.0f);
    res::g_ResManager->OnFrame();
    EXPECT_EQ(deleted, std::vector<std::wstring>{L"early"}) << "a deleted resource is out of the clean-up's sets";
    std::vector<res::IResource*> listed;
    res::g_ResManager->GetResources(listed);
    std::vector<std::wstring> names;
    for (const res::IResource* resource : listed)
        names.push_back(resource->GetName());
    // Sorted because the order in which the manager lists its resources is not part of what is
    // tested. The same holds for the deletions below.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"", L"loaded", L"locked"})) << "the unnamed one too, the deleted not";

    delete res::g_ResManager;
    // Cleared at once so that nothing run later, TearDown included, finds a pointer to the freed
    // manager.
    res::g_ResManager = nullptr;
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (std::vector<std::wstring>{L"", L"early", L"loaded", L"locked"}));
    // The deleted resources never got OnUnload: their destructors release their contents.
}

TEST_F(ResourceTest, EventsReachEveryResourceAndErrorsNameTheEvent)
{
    auto* a = new CountingResource(L"a");
    auto* b = new CountingResource(L"");
    a->Load();
    res::g_ResManager->Event(res::EVENT_DEVICE_LOST);
    res::g_ResManager->Event(res::EVENT_DEVICE_RESET);
    EXPECT_EQ(a->Events, (std::vector<int>{1001, 1002}));
    EXPECT_EQ(b->Events, (std::vector<int>{1001, 1002})) << "Unloaded resources are told as well";

    // The nameless resource is the one that fails, so the added line can name the event type but
    // not rely on a resource name. Its own message is the first of the two lines.
    b->FailEvents = true;
    const std::vector<std::wstring> lines = ErrorLines([] { res::g_ResManager->Event(res::EVENT_DEVICE_LOST); });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], L"res::ResManager::Event: Type=1001");
}

// The housekeeping as the frame function runs it: one OnFrame per frame.
class HousekeepingTest : public ManagerFixture {
protected:
    // Frames of the given length up to the given time, noting when each
    // resource was unloaded.
    void RunFrames(float until, float frame)
    {
        // The clock advances before OnFrame, so the last frame is the first one at or past until.
        // With 1 s frames from 0 to 5 the manager runs at 1, 2, 3, 4 and 5. The time noted for a
        // resource is that of the first frame that found it Unloaded; later frames do not
        // overwrite it.
        while (Now() < until) {
            SetNow(Now() + frame);
            res::g_ResManager->OnFrame();
            for (CountingResource* r : m_Watched)
                if (r->GetState() == res::Unloaded && m_UnloadedAt.count(r) == 0)
                    m_UnloadedAt[r] = Now();
        }
    }

    // Load or lock a resource before the next RunFrames once it is watched. One that is still
    // Unloaded would be noted at the very first frame as if it had just been released.
    CountingResource* Watch(CountingResource* r)
    {
        m_Watched.push_back(r);
        return r;
    }

    std::vector<CountingResource*> m_Watched;
    std::map<CountingResource*, float> m_UnloadedAt;
};

TEST_F(HousekeepingTest, TheMemoryIsLookedAtOnlyEveryThreeSeconds)
{
    // The comparison is strict and counts from the last check. After the check at 3.5 the next
    // needs a time above 6.5, so 6.5 itself reads nothing and 6.75 does. These values are exact in
    // binary, so rounding cannot tip the result.
    SetNow(3.0f);
    res::g_ResManager->OnFrame();
    EXPECT_EQ(s_StatsReads, 0) << "3 s is not more than 3 s";
    SetNow(3.5f);
    res::g_ResManager->OnFrame();
    EXPECT_EQ(s_StatsReads, 1);
    SetNow(6.5f);
    res::g_ResManager->OnFrame();
    EXPECT_EQ(s_StatsReads, 1);
    SetNow(6.75f);
    res::g_ResManager->OnFrame();
    EXPECT_EQ(s_StatsReads, 2);
}

TEST_F(HousekeepingTest, IdleResourcesGoAtTheFirstCheckAfterSixtySeconds)
{
    CountingResource* atStart = Watch(new CountingResource(L"start"));
    // Not watched yet, because it stays Unloaded until 5 s and RunFrames would note it at 1 s.
    auto* later = new CountingResource(L"later");
    CountingResource* locked = Watch(new CountingResource(L"locked"));
    auto* never = new CountingResource(L"never");
    atStart->Load();
    locked->Lock();
    RunFrames(5.0f, 1.0f);
    // Used at 5, it is idle for 59 s at the clean-up at 64 and for 123 s at the one at 128, so it
    // leaves in the same pass as the resource loaded at 0.
    Watch(later)->Load();
    // Checks at 4, 8, ... 60, 64: the clean-ups at 64, 128, 192, 256.
    RunFrames(300.0f, 1.0f);
    EXPECT_EQ(m_UnloadedAt[atStart], 128.0f) << "idle 64 s at the first clean-up, 128 s at the second";
    EXPECT_EQ(m_UnloadedAt[later], 128.0f);
    EXPECT_EQ(locked->GetState(), res::Locked) << "however long it has been idle";
    EXPECT_EQ(never->Unloads, 0) << "an Unloaded resource is not unloaded";

    // The unlock counts as a use at 300, which restarts the idle time. The idle time is 20 s at
    // 320, 84 s at 384 and 148 s at 448, the first above 120.
    locked->Unlock();
    EXPECT_EQ(locked->GetLastUse(), 300.0f);
    // Clean-ups at 320 and 384 find it idle for less than 120 s.
    RunFrames(460.0f, 1.0f);
    EXPECT_EQ(m_UnloadedAt[locked], 448.0f);
}

TEST_F(HousekeepingTest, ExactlyOneHundredTwentySecondsIdleStaysLoaded)
{
    auto* old = new CountingResource(L"old");
    auto* exact = new CountingResource(L"exact");
    old->Load();
    SetNow(1.0f);
    exact->Load();
    // One frame at 121 sees both sides of the limit: the first resource is idle for 121 s, the
    // second for exactly 120.
    SetNow(121.0f);
    res::g_ResManager->OnFrame();
    EXPECT_EQ(old->GetState(), res::Unloaded);
    EXPECT_EQ(exact->GetState(), res::Loaded) << "idle for exactly 120 s";
    // 60.5 s after the last clean-up, since at 181 exactly 60 s would have passed and no clean-up
    // would run. The remaining resource is then idle for 180.5 s.
    SetNow(181.5f);
    res::g_ResManager->OnFrame();
    EXPECT_EQ(exact->GetState(), res::Unloaded);
}

TEST_F(HousekeepingTest, MemoryPressureUnloadsTheTenLeastRecentlyUsedOfTheBrieflyIdle)
{
    struct CASE {
        const char* what;
        res::MEMORY_STATS stats;
        bool aggressive;
    };
    // Each stats pair is the memory load and then the free texture memory. The third case puts
    // both figures exactly on their limits, which shows that both comparisons are strict and that
    // neither limit alone starts an aggressive pass.
    const CASE cases[] = {
        {"memory load above 90", {91, 1000}, true},
        {"free texture memory below 2 MB", {0, 1}, true},
        {"load 90 and 2 MB free", {90, 2}, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new manager and a clock back at its start, since the times of the last
        // check and the last clean-up are carried by the manager. TearDown comes first to end the
        // set-up that is active; the framework's own TearDown then ends the last case.
        TearDown();
        SetUp();
        s_Stats = c.stats;
        auto* ancient = new CountingResource(L"ancient");
        ancient->Load();
        auto* pinned = new CountingResource(L"pinned");
        pinned->Lock();
        std::vector<CountingResource*> brief;
        // Used at 200, 201, ... 211 in a shuffled order of construction.
        const int order[] = {7, 2, 11, 0, 5, 9, 1, 10, 3, 6, 8, 4};
        for (const int i : order) {
            SetNow(200.0f + static_cast<float>(i));
            brief.push_back(new CountingResource(L"brief" + std::to_wstring(i)));
            brief.back()->Load();
        }
        SetNow(213.0f);
        auto* recent = new CountingResource(L"recent");
        recent->Load();

        // The twelve brief resources are now idle for 15 s down to 4 s, all above the 3 s that
        // protects "recent", idle for 2 s. The ten oldest are those used at 200 to 209. "ancient"
        // goes as well without counting among the ten, or brief9 would have stayed.
        SetNow(215.0f);
        res::g_ResManager->OnFrame();
        EXPECT_EQ(ancient->GetState(), res::Unloaded);
        EXPECT_EQ(pinned->GetState(), res::Locked);
        EXPECT_EQ(recent->GetState(), res::Loaded) << "used within the last 3 s";
        std::set<std::wstring> left;
        for (CountingResource* r : brief)
            if (r->GetState() == res::Loaded)
                left.insert(r->GetName());
        if (c.aggressive)
            EXPECT_EQ(left, (std::set<std::wstring>{L"brief10", L"brief11"})) << "the 10 oldest went";
        else
            EXPECT_EQ(left.size(), brief.size()) << "a normal clean-up keeps what was used within 120 s";

        // 3.5 s after the last check, enough for another look at the memory but far from the 60 s
        // of a normal clean-up. Under pressure a pass therefore runs at each check, and two brief
        // resources plus "recent" fit within its ten.
        SetNow(218.5f);
        res::g_ResManager->OnFrame();
        if (c.aggressive) {
            EXPECT_EQ(std::count_if(brief.begin(), brief.end(),
                                    [](IResource* r) { return r->GetState() == res::Loaded; }),
                      0)
                << "the next pass takes the rest";
            EXPECT_EQ(recent->GetState(), res::Unloaded) << "idle 5.5 s by now";
        }
    }
}

// Uses the real ResManager_pimpl and no manager, so the figures are not those set by a test. The
// largest UINT stands for the missing reading, which keeps the test for less than 2 MB from
// holding. The memory load depends on the machine, so only its range is checked.
TEST(MemoryStatsTest, WithoutADeviceTextureMemoryNeverCountsAsLow)
{
    restest::StartClock();
    ASSERT_EQ(frame::Dev, nullptr);
    const res::ResManager_pimpl pimpl;
    const res::MEMORY_STATS stats = pimpl.GetMemoryStats();
    EXPECT_EQ(stats.FreeTextureMemory, 0xFFFFFFFFu);
    EXPECT_LE(stats.MemoryLoad, 100u);
}

// Notes the calls of its four device parts; told which of them to fail.
class PartsResource : public res::D3dResource {
public:
    // The list is held by reference and shared by the resources of a test. It is a member of the
    // fixture, which outlives TearDown and so the manager's sweep.
    PartsResource(const std::wstring& name, std::vector<std::string>& calls) : D3dResource(name, L""), m_Calls(calls) {}

    // Compared with the bare call name that Note receives, such as "reset", and not with the form
    // prefixed by the resource name.
    std::string Fail;

protected:
    void OnDeviceCreate() override { Note("create"); }
    void OnDeviceDestroy() override { Note("destroy"); }
    void OnResetDevice() override { Note("reset"); }
    void OnLostDevice() override { Note("lost"); }

private:
    // The call is recorded before the throw, so a failing part shows in the list. The name is
    // narrowed character by character, which suits the ASCII names used here.
    void Note(const std::string& call)
    {
        m_Calls.push_back(GetName() == L"" ? call : std::string(GetName().begin(), GetName().end()) + ":" + call);
        if (call == Fail)
            throw common::Error(L"part failed", L"Test", 1);
    }
    std::vector<std::string>& m_Calls;
};

class D3dResourceTest : public ManagerFixture {
protected:
    // Hands over the calls since the last Take and leaves the list empty, so each check sees the
    // calls of one step alone.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(m_Calls);
        return taken;
    }
    std::vector<std::string> m_Calls;
};

// The managed part is the pair create and destroy, the default part the pair reset and lost.
// Release runs in the reverse order of creation.
TEST_F(D3dResourceTest, LoadMakesBothPartsAndUnloadReleasesThemDefaultFirst)
{
    auto* r = new PartsResource(L"", m_Calls);
    r->Load();
    EXPECT_EQ(Take(), (std::vector<std::string>{"create", "reset"}));
    EXPECT_TRUE(r->IsManagedCreated());
    EXPECT_TRUE(r->IsDefaultCreated());
    IResource::Unload(r);
    EXPECT_EQ(Take(), (std::vector<std::string>{"lost", "destroy"}));
    EXPECT_FALSE(r->IsManagedCreated());
    EXPECT_FALSE(r->IsDefaultCreated());
}

TEST_F(D3dResourceTest, DeviceEventsPassOnlyToResourcesThatAreNotUnloaded)
{
    auto* loaded = new PartsResource(L"loaded", m_Calls);
    auto* locked = new PartsResource(L"locked", m_Calls);
    new PartsResource(L"unloaded", m_Calls);
    loaded->Load();
    locked->Lock();
    // Throws away the calls made by loading, which would otherwise be mixed with those of the
    // first event.
    Take();
    res::g_ResManager->Event(res::EVENT_DEVICE_LOST);
    std::vector<std::string> calls = Take();
    // Sorted because the order in which resources get an event is not checked.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded:lost", "locked:lost"})) << "only the default parts";
    res::g_ResManager->Event(res::EVENT_DEVICE_LOST);
    EXPECT_TRUE(Take().empty()) << "a released part is not released twice";
    res::g_ResManager->Event(res::EVENT_DEVICE_RESET);
    calls = Take();
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded:reset", "locked:reset"}));
    res::g_ResManager->Event(res::EVENT_DEVICE_RESET);
    EXPECT_TRUE(Take().empty());
    res::g_ResManager->Event(12345);
    EXPECT_TRUE(Take().empty()) << "other events are ignored";
}

TEST_F(D3dResourceTest, WhileTheDeviceIsLostLoadingMakesNothingUntilTheReset)
{
    // Loading in this state still succeeds and moves the state to Loaded or Locked, though neither
    // part exists yet. The reset event then finds such a resource and makes both parts, where
    // after an ordinary loss it makes the default one alone.
    frame::g_DeviceLost = true;
    auto* loaded = new PartsResource(L"loaded", m_Calls);
    auto* locked = new PartsResource(L"locked", m_Calls);
    loaded->Load();
    locked->Lock();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(loaded->GetState(), res::Loaded);
    EXPECT_EQ(locked->GetState(), res::Locked);
    // Cleared before the event, in the order LoseAndReset uses, since nothing is made while the
    // flag is set.
    frame::g_DeviceLost = false;
    res::g_ResManager->Event(res::EVENT_DEVICE_RESET);
    std::vector<std::string> calls = Take();
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded:create", "loaded:reset", "locked:create", "locked:reset"}));
}

TEST_F(D3dResourceTest, AFailedDefaultPartTakesTheManagedPartBackWithIt)
{
    auto* r = new PartsResource(L"", m_Calls);
    r->Fail = "reset";
    EXPECT_FALSE(ErrorLines([&] { r->Load(); }).empty());
    // There is no "lost" in the list, because the default part was never finished and so has
    // nothing to release. If the managed part were kept instead, the retry below would lack its
    // "create" or make the part a second time.
    EXPECT_EQ(Take(), (std::vector<std::string>{"create", "reset", "destroy"}));
    EXPECT_EQ(r->GetState(), res::Unloaded);
    EXPECT_FALSE(r->IsManagedCreated());
    r->Fail.clear();
    r->Load();
    EXPECT_EQ(Take(), (std::vector<std::string>{"create", "reset"})) << "made once, not twice";
}

// Without a device a Direct3D resource refuses to load with a clear error
// instead of calling through the null device.
TEST_F(D3dResourceTest, WithoutADeviceNothingLoads)
{
    ASSERT_EQ(frame::Dev, nullptr);
    // The environment variable takes precedence, and the system's temporary folder is used when it
    // is not set.
    const char* tmp = std::getenv("TIDEWICK_TEST_TMP");
    const std::filesystem::path folder =
        std::filesystem::path(tmp != nullptr ? tmp : std::filesystem::temp_directory_path().string()) / "NoDevice";
    std::filesystem::create_directories(folder);
    const std::wstring file = (folder / "picture.dat").wstring();
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // resource is built on it. It exists so that a missing file cannot be the reason for a failed
    // load.
    std::ofstream(folder / "picture.dat", std::ios::binary) << "not read by anything";

    // Constructing these must succeed without a device, since contents are made at the first load.
    // The manager takes the resources over, so the raw pointers need no clean-up, and both memory
    // pools occur among the buffers.
    const struct {
        const char* Kind;
        IResource* Resource;
    } cases[] = {
        {"texture", new res::D3dTexture(L"texture", L"", file, false, 0, D3DFMT_UNKNOWN)},
        {"cube texture", new res::D3dCubeTexture(L"cube", L"", file)},
        {"effect", new res::D3dEffect(L"effect", L"", file, {})},
        {"cursor", new res::D3dCursor(L"cursor", L"", file, 32, 32, 0, 0, D3DFMT_A8R8G8B8, 0)},
        {"font", new res::D3dFont(L"font", L"", L"Arial", 12, false, false)},
        {"vertex buffer", new res::D3dVertexBuffer(L"vertices", L"", 16, 0, D3DFVF_XYZ, D3DPOOL_MANAGED)},
        {"index buffer", new res::D3dIndexBuffer(L"indices", L"", 16, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, 2)},
        {"surface", new res::D3dTextureSurface(L"surface", L"", true, 8, 8, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET,
                                               D3DFMT_A8R8G8B8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        const std::vector<std::wstring> lines = ErrorLines([&] { c.Resource->Load(); });
        ASSERT_FALSE(lines.empty());
        // The first line is the innermost cause and the last the context of Load. What lies
        // between is left open, so a kind may add lines of its own.
        EXPECT_EQ(lines.front(), L"No Direct3D device to create the resource on.");
        EXPECT_EQ(lines.back(), L"res::IResource::Load: Name=" + c.Resource->GetName());
        EXPECT_EQ(c.Resource->GetState(), res::Unloaded);
    }
}

} // namespace
