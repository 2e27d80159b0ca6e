// The hero and the five enemies: skinned, facing +Z, centred about the origin,
// each with a looping animation 0.
#include <cmath>

#include "tools/meshgen/MeshBuilder.hpp"
#include "tools/meshgen/MeshCatalog.hpp"
#include "tools/meshgen/Rigging.hpp"
#include "tools/meshgen/Shapes.hpp"

namespace meshgen {

using common::VEC2;
using common::VEC3;

namespace {

// Builds six animated meshes in code, each by one function that works in the same order: bones,
// then surfaces with a rule tying their vertices to those bones, then animation cycles, then
// Finish. The numbers AddBone returns feed the skin rules, while the animation lambdas get a bone
// number counted from 0 in the order of the AddBone calls, so inserting or reordering a bone
// changes which part each case moves. Left parts lie at +x and right parts at -x. CreatureRecipes
// hands the functions out by name.
const VEC3 UP{0, 1, 0};
const VEC3 SIDE{1, 0, 0};
const VEC3 ROLL{0, 0, 1};

// Gives the whole weight to one bone wherever the vertex lies, so the part moves without bending.
// The bone is captured by value because the rule outlives this call.
SkinRule Rigid(std::uint8_t bone)
{
    return [bone](const VEC3&) { return SKIN{bone, 0, 1.0f}; };
}

common::MATRIX At(const VEC3& p)
{
    return Placement({1, 1, 1}, {0, 0, 0}, p);
}

// Negates x, so a part modelled on the left at +x lands at the same height and depth on the right.
common::MATRIX MirrorX()
{
    return Placement({-1, 1, 1}, {0, 0, 0}, {0, 0, 0});
}

// A white eye with its pupil looking along look; both sides when mirrored.
void AddEyes(MeshBuilder& b, const VEC3& at, float radius, const VEC3& look, const SkinRule& skin)
{
    // look must have length 1, as the offset is a share of the radius. The pupil has half the
    // eye's radius and sits 0.62 of it out, so it reaches 1.12 radii and shows through the white.
    // With radius 0.08 it ends at 0.0896.
    const VEC3 pupil = at + look * (radius * 0.62f);
    // The mirror is applied after the parts are placed, so the second eye looks to the other side
    // as well. Both eyes get the same skin rule, so it has to suit both sides, such as a rigid
    // head or body bone.
    for (bool mirrored : {false, true}) {
        const common::MATRIX m = mirrored ? MirrorX() : common::MatrixIdentity();
        b.Add(Transformed(Transformed(Sphere(radius, 10, 6, UV_EYE), At(at)), m), skin);
        b.Add(Transformed(Transformed(Sphere(radius * 0.5f, 8, 4, UV_PUPIL), At(pupil)), m), skin);
    }
}

MESH_DATA MakeHero()
{
    MeshBuilder b;
    // Bone positions are offsets from the parent, not model positions: Middle ends up at z 0.08 -
    // 0.2 = -0.12 and Tail at -0.12 - 0.16 = -0.28.
    const std::uint8_t body = b.AddBone(0, {0, 0, 0.08f}, "Body");
    const std::uint8_t middle = b.AddBone(body, {0, 0, -0.2f}, "Middle");
    const std::uint8_t tail = b.AddBone(middle, {0, 0, -0.16f}, "Tail");
    const std::uint8_t finL = b.AddBone(body, {0.19f, -0.06f, -0.06f}, "FinL");
    const std::uint8_t finR = b.AddBone(body, {-0.19f, -0.06f, -0.06f}, "FinR");
    // ChainSkin wants the joints in model space, here along z (axis 2), so these are the summed
    // offsets of the three bones above. Moving a bone means changing its number here too, or the
    // body would bend away from its joints.
    const SkinRule chain = ChainSkin({0.08f, -0.12f, -0.28f}, {body, middle, tail}, 2);

    // A round body, fuller at the front.
    b.Add(Ellipsoid(
              {0.19f, 0.23f, 0.3f}, 24, 16,
              [](const VEC3& d) { return 1.0f + 0.06f * d.z - 0.12f * std::max(0.0f, -d.z) * -d.z; }, UV_SKIN),
          chain);
    // A big flowing tail and a tall dorsal fin make the hero's outline.
    b.Add(FinYZ({{-0.22f, 0.05f},
                 {-0.34f, 0.2f},
                 {-0.43f, 0.29f},
                 {-0.47f, 0.22f},
                 {-0.42f, 0.0f},
                 {-0.47f, -0.22f},
                 {-0.43f, -0.29f},
                 {-0.34f, -0.2f},
                 {-0.22f, -0.05f}},
                {-0.33f, 0.0f}, 0.03f, UV_FIN),
          chain);
    // Points are z first, then y. The fin's lower corners lie inside the body, which is about
    // 0.217 high at z 0.1 where the fin starts at 0.18, so no gap shows. Sharing the chain rule
    // makes the fin bend with the back.
    b.Add(FinYZ({{0.1f, 0.18f}, {0.0f, 0.34f}, {-0.14f, 0.36f}, {-0.24f, 0.28f}, {-0.2f, 0.14f}}, {-0.06f, 0.22f},
                0.025f, UV_FIN),
          chain);
    // Each fin is a unit sphere flattened to a thin blade. The angles are yaw, pitch and roll; a
    // reflection in x reverses yaw and roll but not pitch, so flipping those two signs gives the
    // matching right fin without MirrorX.
    for (bool left : {true, false}) {
        const common::MATRIX m = Placement({0.12f, 0.014f, 0.07f}, {left ? 0.5f : -0.5f, 0.0f, left ? -0.5f : 0.5f},
                                           {left ? 0.22f : -0.22f, -0.06f, -0.02f});
        b.Add(Transformed(Sphere(1.0f, 12, 8, UV_FIN), m), Rigid(left ? finL : finR));
    }
    // Big eyes set well forward, looking ahead.
    AddEyes(b, {0.1f, 0.08f, 0.19f}, 0.08f, common::Normalize({0.3f, 0.05f, 0.95f}), Rigid(body));
    // A small smiling mouth.
    b.Add(Transformed(Torus(0.035f, 0.011f, 16, 8, UV_PUPIL),
                      Placement({1.0f, 1.0f, 0.6f}, {0, 1.3f, 0}, {0, -0.06f, 0.275f})),
          Rigid(body));

    const std::size_t bones = b.BoneCount();
    // Makes a pose function for one style of swimming, so both animations share the same motion at
    // different strengths. The inner lambda copies amplitude and bob, since these parameters are
    // gone once swim returns.
    auto swim = [&](float amplitude, float bob) {
        return [=](std::size_t bone, float p) {
            MESH_KEY key = RestKey();
            // Cases follow the AddBone order: Body, Middle, Tail, FinL, and FinR as the default.
            // Swing and phase shift both grow from 0.07 and 0 at the body to 0.45 and 0.25 at the
            // tail, so the bend travels along the spine instead of the fish turning stiffly.
            switch (bone) {
            case 0:
                key = TurnKey(UP, 0.07f * amplitude * Wave(p));
                // Set after TurnKey, because that assignment replaces the whole key and would wipe
                // out an earlier position.
                key.Position.y = bob * Wave(p, 0.25f);
                break;
            case 1: key = TurnKey(UP, 0.25f * amplitude * Wave(p, 0.12f)); break;
            case 2: key = TurnKey(UP, 0.45f * amplitude * Wave(p, 0.25f)); break;
            case 3: key = TurnKey(ROLL, 0.5f * amplitude * Wave(p)); break;
            // The sign is opposite to the left fin's, so the two fins rise and fall together
            // instead of tilting like one plank.
            default: key = TurnKey(ROLL, -0.5f * amplitude * Wave(p)); break;
            }
            return key;
        };
    };
    // The first animation added is number 0, so Swim has to stay ahead of Idle. Idle scales the
    // turns by 0.35, which brings the tail's 0.45 down to 0.1575, and adds a bob of 0.015 that
    // Swim leaves at zero.
    b.AddAnimation(Cycle("Swim", 0.8f, 12, bones, swim(1.0f, 0.0f)));
    b.AddAnimation(Cycle("Idle", 2.0f, 16, bones, swim(0.35f, 0.015f)));
    // Finish is called on the moved builder, so b must not be used after this line; bones and
    // animations have to be in by now.
    return std::move(b).Finish("Hero");
}

MESH_DATA MakeCrab()
{
    MeshBuilder b;
    // The body bone is at the origin, so the offsets of the four limb bones are also their model
    // positions. They sit at x 0.2 and -0.2, inside the carapace's half width of 0.27, and the
    // limbs swing from there.
    const std::uint8_t body = b.AddBone(0, {0, 0, 0}, "Body");
    const std::uint8_t clawL = b.AddBone(body, {0.2f, 0.0f, 0.1f}, "ClawL");
    const std::uint8_t clawR = b.AddBone(body, {-0.2f, 0.0f, 0.1f}, "ClawR");
    const std::uint8_t legsL = b.AddBone(body, {0.2f, 0.0f, 0.0f}, "LegsL");
    const std::uint8_t legsR = b.AddBone(body, {-0.2f, 0.0f, 0.0f}, "LegsR");

    // A wide carapace with a ridged front edge.
    b.Add(Ellipsoid(
              {0.27f, 0.12f, 0.21f}, 28, 14,
              [](const VEC3& d) {
                  // front is 1 straight ahead and 0 from the sides backwards, so the ridges fade
                  // out before the rear. Straight ahead the factor is 1.05; 20 degrees to the side
                  // the cosine is -1 and it falls to about 0.953. The last term raises the top and
                  // bottom by up to a tenth.
                  const float front = std::max(0.0f, d.z);
                  return 1.0f + 0.05f * front * std::cos(9.0f * std::atan2(d.x, d.z)) + 0.1f * d.y * d.y;
              },
              UV_SKIN),
          Rigid(body));
    // Shapes are written once for the left and mirrored for the right, but the bones are not: each
    // side must pick its own claw and leg bone, or both would move as one.
    for (bool left : {true, false}) {
        const common::MATRIX side = left ? common::MatrixIdentity() : MirrorX();
        const SkinRule claw = Rigid(left ? clawL : clawR), legs = Rigid(left ? legsL : legsR);
        // Three points with 4 steps per span give (3 - 1) * 4 + 1 = 9 path points, and the tube
        // needs one radius for each. Changing the points or the steps means changing the 9.
        b.Add(Transformed(Tube(SmoothPath({{0.19f, 0.0f, 0.08f}, {0.3f, 0.04f, 0.17f}, {0.25f, 0.06f, 0.27f}}, 4),
                               std::vector<float>(9, 0.035f), 6, UV_SKIN),
                          side),
              claw);
        // The left factor applies first, so the pincer is placed and then mirrored. The other way
        // round it would be flipped about the origin and still set down at x 0.24, on the left.
        b.Add(Transformed(Ellipsoid({0.075f, 0.06f, 0.1f}, 10, 6, nullptr, UV_SKIN),
                          Placement({1, 1, 1}, {-0.3f, 0, 0}, {0.24f, 0.07f, 0.33f}) * side),
              claw);
        b.Add(Transformed(Ellipsoid({0.028f, 0.024f, 0.075f}, 6, 4, nullptr, UV_FIN),
                          Placement({1, 1, 1}, {-0.5f, -0.2f, 0}, {0.2f, 0.1f, 0.41f}) * side),
              claw);
        b.Add(Transformed(Ellipsoid({0.024f, 0.02f, 0.06f}, 6, 4, nullptr, UV_FIN),
                          Placement({1, 1, 1}, {-0.3f, 0.25f, 0}, {0.22f, 0.03f, 0.4f}) * side),
              claw);
        for (int i = 0; i < 3; ++i) {
            // The three legs start at z 0.06, -0.04 and -0.14, and dz sweeps the later ones back,
            // so their feet stand at 0.06, -0.1 and -0.26 and spread out like a fan.
            const float z = 0.06f - 0.1f * i, dz = -0.04f * i;
            std::vector<VEC3> path =
                SmoothPath({{0.2f, 0.0f, z}, {0.36f, 0.06f, z + dz}, {0.44f, -0.13f, z + dz * 1.5f}}, 5);
            std::vector<float> radii;
            // Tapers each leg along its 11 points, from 0.024 at the hip to 0.024 - 0.012 * 10 /
            // 11, about 0.013, at the foot.
            for (std::size_t k = 0; k < path.size(); ++k)
                radii.push_back(0.024f - 0.012f * static_cast<float>(k) / static_cast<float>(path.size()));
            b.Add(Transformed(Tube(path, radii, 5, UV_SKIN), side), legs);
        }
        b.Add(Transformed(Tube({{0.06f, 0.08f, 0.14f}, {0.075f, 0.15f, 0.17f}, {0.08f, 0.2f, 0.18f}},
                               {0.015f, 0.013f, 0.012f}, 6, UV_SKIN),
                          side),
              Rigid(body));
    }
    // The eyes are centred 0.02 above the stalk tips at y 0.2. That is less than their radius of
    // 0.035, so they cover the open-looking ends of the tubes.
    AddEyes(b, {0.08f, 0.22f, 0.18f}, 0.035f, common::Normalize({0.2f, 0.3f, 0.9f}), Rigid(body));

    b.AddAnimation(Cycle("Walk", 0.7f, 12, b.BoneCount(), [](std::size_t bone, float p) {
        MESH_KEY key = RestKey();
        switch (bone) {
        case 0:
            key = TurnKey(ROLL, 0.06f * Wave(p));
            // Doubling p makes the body bob twice while it rocks once from side to side.
            key.Position.y = 0.015f * Wave(2.0f * p);
            break;
        case 1: key = TurnKey(SIDE, 0.25f * Wave(p)); break;
        // Half a cycle away from the left claw, so one claw lifts as the other sinks.
        case 2: key = TurnKey(SIDE, 0.25f * Wave(p, 0.5f)); break;
        case 3: key = TurnKey(ROLL, 0.25f * Wave(p)); break;
        // The same turn as the left legs, not the opposite one: about the z axis it moves parts at
        // +x and -x in contrary directions, so one side steps up while the other presses down.
        default: key = TurnKey(ROLL, 0.25f * Wave(p)); break;
        }
        return key;
    }));
    return std::move(b).Finish("Crab");
}

MESH_DATA MakeEel()
{
    MeshBuilder b;
    const std::vector<float> joints{0.28f, 0.14f, 0.0f, -0.14f, -0.26f, -0.36f};
    std::vector<std::uint8_t> chain;
    for (std::size_t i = 0; i < joints.size(); ++i) {
        // joints holds model positions, while AddBone takes an offset from the parent. For i = 1
        // that is 0.14 - 0.28 = -0.14. The parent number passed is i: bone numbers start at 1 and
        // 0 stands for no parent, so i names the bone added just before.
        const float from = i == 0 ? 0.0f : joints[i - 1];
        chain.push_back(
            b.AddBone(static_cast<std::uint8_t>(i), {0, 0, joints[i] - from}, "Spine" + std::to_string(i + 1)));
    }
    const SkinRule skin = ChainSkin(joints, chain, 2);

    // A blunt head, a long body and a thin tail.
    auto radius = [](float z) {
        // t runs from 0 at the nose (z 0.44) to 1 at the tail tip (z -0.44). The radius opens from
        // 0.04 to about 0.064 over the first 8 percent, then narrows steadily from about 0.067 to
        // 0.008. The fin ribbons below use the same function to follow the body.
        const float t = (0.44f - z) / 0.88f;
        return t < 0.08f ? 0.04f + 0.3f * t : 0.064f * (1.0f - t) + 0.008f;
    };
    std::vector<VEC3> path;
    std::vector<float> radii;
    for (int i = 0; i <= 32; ++i) {
        const float z = 0.44f - 0.88f * static_cast<float>(i) / 32.0f;
        path.push_back({0, 0, z});
        radii.push_back(radius(z));
    }
    b.Add(Displaced(Tube(path, radii, 14, UV_SKIN), [](const VEC3& p) { return VEC3{p.x, p.y * 0.85f, p.z}; }), skin);
    // Fin ribbons along the back and the belly.
    for (float sign : {1.0f, -1.0f}) {
        b.Add(DoubleSided(Grid(
                  24, 2,
                  [&](float u, float v) {
                      // The ribbon runs from z 0.26 behind the head to -0.44, the tip of the tail.
                      const float z = 0.26f - 0.7f * u;
                      // At v = 0 the edge lies at 0.8 of the radius, under the skin, which was
                      // squashed to 0.85, so the ribbon's root stays hidden. The outer edge rises
                      // by up to 0.053; from u about 0.87 the sine is at zero and only the 0.008
                      // strip is left.
                      const float h =
                          radius(z) * 0.8f + v * (0.045f * std::sin(PI * std::min(1.0f, u * 1.15f)) + 0.008f);
                      return VEC3{0, sign * h, z};
                  },
                  UV_FIN)),
              skin, false);
    }
    AddEyes(b, {0.038f, 0.03f, 0.37f}, 0.026f, common::Normalize({0.6f, 0.2f, 0.8f}), Rigid(chain[0]));
    // A long gaping jaw line.
    b.Add(Transformed(Torus(0.036f, 0.007f, 20, 6, UV_PUPIL),
                      Placement({1.0f, 1.0f, 1.6f}, {0, 0.0f, 0}, {0, -0.012f, 0.4f})),
          Rigid(chain[0]));

    b.AddAnimation(Cycle("Swim", 1.2f, 16, b.BoneCount(), [](std::size_t bone, float p) {
        // The swing grows from 0.08 at the head to 0.43 at the sixth bone, and each bone is
        // shifted 0.14 of a cycle from the one before. This sends a wave down the body while the
        // head stays fairly steady.
        const float amplitude = 0.08f + 0.07f * static_cast<float>(bone);
        return TurnKey(UP, amplitude * Wave(p, 0.14f * static_cast<float>(bone)));
    }));
    return std::move(b).Finish("Eel");
}

MESH_DATA MakePuffer()
{
    MeshBuilder b;
    const std::uint8_t body = b.AddBone(0, {0, 0, 0}, "Body");
    const std::uint8_t tail = b.AddBone(body, {0, 0, -0.22f}, "Tail");
    const std::uint8_t finL = b.AddBone(body, {0.2f, -0.02f, 0.0f}, "FinL");
    const std::uint8_t finR = b.AddBone(body, {-0.2f, -0.02f, 0.0f}, "FinR");
    const VEC3 radii{0.23f, 0.22f, 0.25f};
    b.Add(Ellipsoid(radii, 20, 12, nullptr, UV_SKIN), Rigid(body));
    for (const VEC3& d : SpreadDirections(44)) {
        // None in front of the face nor through the tail.
        if (d.z > 0.55f || d.z < -0.85f)
            continue;
        // Spines start at 95 percent of the body's radii, so their flat bases are sunk into the
        // skin. They follow the body bone and therefore move out with it when it swells.
        const VEC3 base{d.x * radii.x * 0.95f, d.y * radii.y * 0.95f, d.z * radii.z * 0.95f};
        b.Add(Transformed(Cone(0.018f, 0.08f, 4, UV_FIN), Orient(d, 1.0f, base)), Rigid(body));
    }
    b.Add(FinYZ({{-0.2f, 0.04f}, {-0.33f, 0.12f}, {-0.36f, 0.0f}, {-0.33f, -0.12f}, {-0.2f, -0.04f}}, {-0.28f, 0.0f},
                0.025f, UV_FIN),
          Rigid(tail));
    for (bool left : {true, false}) {
        const common::MATRIX m = Placement({0.07f, 0.012f, 0.05f}, {0.0f, 0.0f, left ? -0.7f : 0.7f},
                                           {left ? 0.23f : -0.23f, -0.02f, 0.02f});
        b.Add(Transformed(Sphere(1.0f, 10, 6, UV_FIN), m), Rigid(left ? finL : finR));
    }
    AddEyes(b, {0.11f, 0.08f, 0.17f}, 0.065f, common::Normalize({0.5f, 0.1f, 0.85f}), Rigid(body));
    b.Add(Transformed(Torus(0.03f, 0.014f, 16, 8, UV_FIN),
                      Placement({1.0f, 1.0f, 0.8f}, {0, 1.5f, 0}, {0, -0.04f, 0.245f})),
          Rigid(body));

    b.AddAnimation(Cycle("Swim", 1.6f, 16, b.BoneCount(), [](std::size_t bone, float p) {
        MESH_KEY key = RestKey();
        switch (bone) {
        case 0:
            // With Wave between -1 and 1 the scale goes from 1.0 to 1.1, so the fish puffs up from
            // its modelled size and never shrinks below it.
            key.Scale = 1.0f + 0.05f * (1.0f + Wave(p));
            key.Position.y = 0.02f * Wave(p, 0.25f);
            break;
        // The tail beats twice and the fins three times per breath. The multiples have to be whole
        // numbers, or the last pose would not meet the first when the animation loops.
        case 1: key = TurnKey(UP, 0.4f * Wave(2.0f * p)); break;
        case 2: key = TurnKey(ROLL, 0.6f * Wave(3.0f * p)); break;
        default: key = TurnKey(ROLL, -0.6f * Wave(3.0f * p)); break;
        }
        return key;
    }));
    return std::move(b).Finish("Puffer");
}

MESH_DATA MakeJelly()
{
    MeshBuilder b;
    const std::uint8_t bell = b.AddBone(0, {0, 0.1f, 0}, "Bell");
    const std::uint8_t upper = b.AddBone(bell, {0, -0.1f, 0}, "Upper");
    const std::uint8_t middle = b.AddBone(upper, {0, -0.15f, 0}, "Middle");
    const std::uint8_t lower = b.AddBone(middle, {0, -0.15f, 0}, "Lower");
    // The summed bone heights 0.1, 0, -0.15 and -0.3, this time along y (axis 1). They must match
    // the offsets above. Bell, tentacles and arms share this rule, so what hangs down bends in a
    // chain below the bell.
    const SkinRule skin = ChainSkin({0.1f, 0.0f, -0.15f, -0.3f}, {bell, upper, middle, lower}, 1);

    // Points are radius, then height. The line starts on the axis at the top, goes out to the rim
    // at radius 0.31 and comes back underneath to the axis at 0.16, so the turned shape is a
    // closed, thick bell and not a bare sheet.
    const std::vector<VEC2> profile = SmoothProfile({{0.0f, 0.36f},
                                                     {0.14f, 0.345f},
                                                     {0.24f, 0.29f},
                                                     {0.3f, 0.18f},
                                                     {0.31f, 0.08f},
                                                     {0.27f, 0.07f},
                                                     {0.2f, 0.12f},
                                                     {0.1f, 0.15f},
                                                     {0.0f, 0.16f}},
                                                    3);
    b.Add(Displaced(Lathe(profile, 24, UV_SKIN),
                    [](const VEC3& p) {
                        // A scalloped rim.
                        const float k = 1.0f + 0.05f * std::cos(12.0f * std::atan2(p.z, p.x)) *
                                                   std::max(0.0f, 1.0f - (p.y - 0.06f) / 0.12f);
                        // Only x and z are scaled, so heights stay. There are 12 waves round the
                        // rim, strongest low down and gone from y 0.18 upwards; at the rim (y
                        // 0.08) they change the radius by about 4 percent.
                        return VEC3{p.x * k, p.y, p.z * k};
                    }),
          skin);
    for (int i = 0; i < 10; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / 10.0f;
        std::vector<VEC3> path;
        std::vector<float> radii;
        for (int k = 0; k <= 14; ++k) {
            const float t = static_cast<float>(k) / 14.0f;
            // Adding i to the sine's angle gives each of the ten tentacles its own curl, while
            // their roots stay spread evenly round the ring.
            const float r = 0.25f - 0.06f * t + 0.025f * std::sin(t * 9.0f + static_cast<float>(i));
            path.push_back({r * std::cos(a), 0.08f - 0.52f * t, r * std::sin(a)});
            radii.push_back(0.012f - 0.006f * t);
        }
        b.Add(Tube(path, radii, 4, UV_FIN), skin);
    }
    for (int i = 0; i < 4; ++i) {
        // The half step puts the four arms at 45, 135, 225 and 315 degrees. Each then winds by
        // another 1.2 radians on its way down.
        const float a = 2.0f * PI * (static_cast<float>(i) + 0.5f) / 4.0f;
        std::vector<VEC3> path;
        std::vector<float> radii;
        for (int k = 0; k <= 10; ++k) {
            const float t = static_cast<float>(k) / 10.0f;
            const float r = 0.04f + 0.05f * t;
            const float twist = a + 1.2f * t;
            path.push_back({r * std::cos(twist), 0.13f - 0.4f * t, r * std::sin(twist)});
            radii.push_back(0.032f * (1.0f - 0.6f * t));
        }
        b.Add(Tube(path, radii, 6, UV_EYE), skin);
    }

    b.AddAnimation(Cycle("Swim", 1.8f, 18, b.BoneCount(), [](std::size_t bone, float p) {
        // The bell bone pulses instead of turning: with Wave between -1 and 1 its scale goes from
        // 1.0 down to 0.91. The bones below sway about one slanted axis, each 0.15 of a cycle
        // further on, so the motion runs down the tentacles.
        if (bone == 0) {
            MESH_KEY key = RestKey();
            key.Scale = 1.0f - 0.045f * (1.0f + Wave(p));
            key.Position.y = 0.03f * Wave(p, 0.25f);
            return key;
        }
        const VEC3 axis = common::Normalize({1.0f, 0.0f, 0.6f});
        return TurnKey(axis, 0.16f * Wave(p, 0.15f * static_cast<float>(bone)));
    }));
    return std::move(b).Finish("Jelly");
}

MESH_DATA MakeAngler()
{
    MeshBuilder b;
    const std::uint8_t body = b.AddBone(0, {0, 0, 0.05f}, "Body");
    const std::uint8_t tail = b.AddBone(body, {0, 0, -0.25f}, "Tail");
    const std::uint8_t lure = b.AddBone(body, {0, 0.2f, 0.06f}, "Lure");
    // Model positions of the two joints: 0.05 for the body and 0.05 - 0.25 = -0.2 for the tail.
    const SkinRule chain = ChainSkin({0.05f, -0.2f}, {body, tail}, 2);

    // A big head that narrows to the tail, with a wide lower jaw.
    b.Add(Ellipsoid(
              {0.24f, 0.22f, 0.3f}, 28, 18,
              [](const VEC3& d) {
                  // The squared term narrows the rear, down to 0.65 at the very back, and barely
                  // touches the middle. The product of the forward and downward parts is above
                  // zero only at the lower front, where it pushes the jaw out by up to 4 percent.
                  const float back = std::max(0.0f, -d.z);
                  return 1.0f - 0.35f * back * back + 0.08f * std::max(0.0f, d.z) * std::max(0.0f, -d.y);
              },
              UV_SKIN),
          chain);
    // Reaches z 0.35 while the head ends near 0.3, so the dark mouth shows in front of the skin.
    b.Add(Transformed(Ellipsoid({0.17f, 0.06f, 0.08f}, 18, 8, nullptr, UV_PUPIL), At({0, -0.04f, 0.27f})), Rigid(body));
    for (int i = 0; i < 9; ++i) {
        // Sets nine pairs of teeth on an arc from 27 to 153 degrees; the middle pair, i = 4, is at
        // x 0 and z 0.33. Upper teeth point down from y 0.025 to about -0.02, lower ones up from
        // -0.085 to about -0.05, which leaves the mouth open by some 0.03.
        const float a = PI * (0.15f + 0.7f * static_cast<float>(i) / 8.0f);
        const VEC3 edge{0.16f * std::cos(a), 0.0f, 0.27f + 0.06f * std::sin(a)};
        b.Add(Transformed(Cone(0.012f, 0.045f, 5, UV_EYE), Orient({0, -1, 0.2f}, 1.0f, edge + VEC3{0, 0.025f, 0})),
              Rigid(body));
        b.Add(Transformed(Cone(0.01f, 0.035f, 5, UV_EYE), Orient({0, 1, 0.2f}, 1.0f, edge + VEC3{0, -0.085f, 0})),
              Rigid(body));
    }
    b.Add(FinYZ({{-0.18f, 0.06f},
                 {-0.33f, 0.17f},
                 {-0.42f, 0.12f},
                 {-0.38f, 0.0f},
                 {-0.42f, -0.12f},
                 {-0.33f, -0.17f},
                 {-0.18f, -0.06f}},
                {-0.3f, 0.0f}, 0.025f, UV_FIN),
          chain);
    b.Add(FinYZ({{0.05f, 0.19f}, {-0.05f, 0.26f}, {-0.16f, 0.2f}, {-0.14f, 0.12f}}, {-0.06f, 0.17f}, 0.02f, UV_FIN),
          chain);
    for (bool left : {true, false}) {
        const common::MATRIX m = Placement({0.08f, 0.012f, 0.06f}, {left ? -0.4f : 0.4f, 0.0f, left ? -0.6f : 0.6f},
                                           {left ? 0.22f : -0.22f, -0.08f, -0.02f});
        b.Add(Transformed(Sphere(1.0f, 10, 6, UV_FIN), m), Rigid(body));
    }
    AddEyes(b, {0.1f, 0.14f, 0.17f}, 0.035f, common::Normalize({0.4f, 0.4f, 0.8f}), Rigid(body));
    const std::vector<VEC3> rod =
        SmoothPath({{0.0f, 0.2f, 0.06f}, {0.0f, 0.34f, 0.16f}, {0.0f, 0.33f, 0.3f}, {0.0f, 0.25f, 0.38f}}, 4);
    b.Add(Tube(rod, std::vector<float>(rod.size(), 0.011f), 6, UV_SKIN), Rigid(lure));
    // The ball's centre is about 0.036 from the end of the rod and its radius is 0.045, so it
    // encloses the tip. Both follow the lure bone and swing as one piece.
    b.Add(Transformed(Sphere(0.045f, 12, 8, UV_EYE), At({0.0f, 0.22f, 0.4f})), Rigid(lure));

    b.AddAnimation(Cycle("Swim", 1.4f, 16, b.BoneCount(), [](std::size_t bone, float p) {
        switch (bone) {
        case 0: return TurnKey(UP, 0.06f * Wave(p));
        case 1: return TurnKey(UP, 0.4f * Wave(p, 0.15f));
        default: return TurnKey(SIDE, 0.25f * Wave(p, 0.3f));
        }
    }));
    return std::move(b).Finish("Angler");
}

} // namespace

// Lists the functions without calling them, so no mesh is built here. Each name repeats the one
// its function passes to Finish; change both together.
std::vector<MESH_RECIPE> CreatureRecipes()
{
    return {{"Hero", MakeHero},     {"Crab", MakeCrab},   {"Eel", MakeEel},
            {"Puffer", MakePuffer}, {"Jelly", MakeJelly}, {"Angler", MakeAngler}};
}

} // namespace meshgen
