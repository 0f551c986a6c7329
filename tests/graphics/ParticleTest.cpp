// Tests of particle systems: emission rates, lifetimes, flows along their curves, grains in their box,
// fields, the pool and the quads.
#include "GraphicsFixture.h"

#include "base/TrackedAllocator.h"
#include "graphics/cBone.h"
#include "graphics/cSprite.h"
#include "graphics/cpeField.h"
#include "graphics/cpeSimplePointEmitter.h"
#include "graphics/cpsFlow.h"
#include "graphics/cpsGrains.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct QuadVertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};

class ParticleTest : public GraphicsTest
{
protected:
    static const QuadVertex& Vertex(const cParticleSystem& system, int index)
    {
        return reinterpret_cast<const QuadVertex*>(system.vertexData)[index];
    }
};

TEST_F(ParticleTest, AnEmitterCarriesTheFractionOfItsRateOver)
{
    cpsDynamic system;
    system.SetCapacity(100);
    cpeSimplePointEmitter emitter;
    emitter.AddSystem(&system);
    emitter.Rate = 10.0f;
    const int expected[] = {2, 5, 7, 10};
    for (int count : expected)
    {
        emitter.Update(0.25f);
        EXPECT_EQ(system.CountAlive(), count);
    }
    cpsDynamic other;
    other.SetCapacity(3);
    emitter.AddSystem(&other);
    emitter.Rate = 2.5f;
    for (int step = 0; step < 4; ++step)
        emitter.Update(0.1f);
    // One particle every fourth step, into both systems.
    EXPECT_EQ(system.CountAlive(), 11);
    EXPECT_EQ(other.CountAlive(), 1);
}

TEST_F(ParticleTest, ParticlesDieInTheStepTheirAgePassesTheirLifetime)
{
    cpsDynamic system;
    system.SetCapacity(2);
    Particle particle = system.TemplateParticle();
    ParticleMotion lasting;
    ParticleMotion second;
    second.lifetime = 1.0f;
    second.velocity = {2, 0, 0};
    second.angularSpeed = 1.0f;
    system.AddParticle(particle, lasting);
    system.AddParticle(particle, second);
    for (int step = 0; step < 4; ++step)
        system.Update(0.25f);
    EXPECT_TRUE(system.GetParticle(1).alive) << "age 1 does not exceed 1";
    EXPECT_EQ(system.GetParticle(1).position, cVector(2, 0, 0));
    EXPECT_FLOAT_EQ(system.GetParticle(1).angle, 1.0f);
    system.Update(0.25f);
    EXPECT_FALSE(system.GetParticle(1).alive);
    EXPECT_EQ(system.GetParticle(1).position, cVector(2, 0, 0)) << "a dying particle does not move";
    for (int step = 0; step < 100; ++step)
        system.Update(1.0f);
    EXPECT_TRUE(system.GetParticle(0).alive) << "lifetime 0 never expires";
}

TEST_F(ParticleTest, AFlowParticleTakesItsColourAndSizeFromItsLifeAndFades)
{
    cpsFlow flow;
    flow.SetCapacity(3);
    EXPECT_TRUE(flow.IsWorldSpace());
    EXPECT_EQ(flow.GetTemplateMotion().lifetime, 2.0f);
    ParticleMotion motion;
    motion.lifetime = 2.0f;
    Particle own = flow.TemplateParticle();
    own.baseColour = 0xC0112233;
    flow.AddParticle(flow.TemplateParticle(), motion);
    flow.AddParticle(own, motion);
    ParticleMotion forever;
    flow.AddParticle(flow.TemplateParticle(), forever);
    flow.Update(0.25f);
    flow.Update(0.0f);
    // At age 0.25 of 2: fade-in 0.5; the curves at 0.125.
    const Particle& curved = flow.GetParticle(0);
    EXPECT_FLOAT_EQ(curved.width, 1.25f);
    EXPECT_FLOAT_EQ(curved.height, 1.25f);
    const uint32_t colour = flow.ColourCurve().Evaluate(0.125f);
    EXPECT_EQ(curved.drawColour, (uint32_t(float(colour >> 24) * 0.5f) << 24) | (colour & 0xFFFFFF));
    EXPECT_EQ(flow.GetParticle(1).drawColour, 0x60112233u);
    // A particle that never expires stays at the start of its curves and does not fade out.
    EXPECT_EQ(flow.GetParticle(2).drawColour, 0x3fffffffu);
    for (int step = 0; step < 7; ++step)
        flow.Update(0.25f);
    // At age 1.75 the fade-out (0.25 left of 1 second) is the smaller factor.
    EXPECT_EQ(flow.GetParticle(1).drawColour >> 24, uint32_t(192.0f * 0.25f));
    EXPECT_EQ(flow.GetParticle(2).drawColour, 0x7fffffffu);
}

TEST_F(ParticleTest, GrainsWrapIntoTheirBoxAndFadeTowardTheGround)
{
    cpsGrains grains;
    grains.SetCapacity(40);
    ASSERT_EQ(grains.CountAlive(), 40);
    for (int slot = 0; slot < 40; ++slot)
    {
        const Particle& grain = grains.GetParticle(slot);
        EXPECT_GE(grain.position.x, -300.0f);
        EXPECT_LT(grain.position.z, 0.0f);
        EXPECT_GE(grain.width, 8.0f);
        EXPECT_LT(grain.width, 15.0f);
        EXPECT_LT(grain.frame, 4);
        EXPECT_LE(std::fabs(grains.GetMotion(slot).velocity.y), 4.0f);
    }
    Particle& top = grains.GetParticle(0);
    top.position = {10, 20, -299.5f};
    grains.GetMotion(0).velocity = {0, 0, -1};
    Particle& ground = grains.GetParticle(1);
    ground.position = {0, 0, -1.0f};
    grains.GetMotion(1).velocity = {0, 0, 1};
    grains.Update(1.0f);
    // Leaving at the top, the grain comes back at the bottom; only the jitter touches its drift.
    EXPECT_NEAR(top.position.z, -0.5f, 1e-3f);
    EXPECT_EQ(top.position.x, 10.0f);
    EXPECT_NEAR(grains.GetMotion(0).velocity.z, -1.0f, 0.4f);
    EXPECT_EQ(top.drawColour >> 24, uint32_t(255.0f * (0.5f / 300.0f)));
    // Reaching the ground exactly, a grain is fully transparent.
    EXPECT_EQ(ground.position.z, 0.0f);
    EXPECT_EQ(ground.drawColour >> 24, 0u);
}

TEST_F(ParticleTest, AFieldAcceleratesAndDragsTowardTheWind)
{
    cpsDynamic system;
    system.SetCapacity(2);
    ParticleMotion motion;
    motion.velocity = {4, 0, 0};
    system.AddParticle(system.TemplateParticle(), motion);
    cpeField field;
    field.AddSystem(&system);
    field.WindVelocity = {0, 2, 0};
    field.Update(0.1f);
    // (4, 0, 1.5) after the pull, then 5 % of the way toward (0, 2, 0).
    const cVector& velocity = system.GetMotion(0).velocity;
    EXPECT_FLOAT_EQ(velocity.x, 3.8f);
    EXPECT_FLOAT_EQ(velocity.y, 0.1f);
    EXPECT_FLOAT_EQ(velocity.z, 1.425f);
    EXPECT_EQ(system.GetMotion(1).velocity, cVector()) << "a dead slot is not pushed";
}

// A velocity that has settled on the wind differs from it by subnormal amounts; the field's drag must give
// the very bits the plain float arithmetic gives there, on every axis.
TEST_F(ParticleTest, AFieldDragsVelocitiesBesideTheWindToTheBitsOfPlainArithmetic)
{
    const float subnormal = 1e-40f;
    const cVector velocities[] = {
        {subnormal, -subnormal, 2.0f},  // both sides of a zero wind
        {3e-45f, 7e-39f, -1e-38f},      // the smallest subnormal, and near the normal range
        {1e-37f, 0.0f, -0.0f},          // a normal whose product is subnormal, and zeros
        {4.0f + 4.7e-7f, 0.0f, 1e-39f}, // next to a wind of 4
    };
    const cVector winds[] = {{0, 0, 0}, {4, 0, 0}};
    const float steps[] = {0.1f, 1.0f / 60.0f};
    for (const cVector& wind : winds)
    {
        for (const float step : steps)
        {
            cpsDynamic system;
            system.SetCapacity(4);
            for (const cVector& velocity : velocities)
            {
                ParticleMotion motion;
                motion.velocity = velocity;
                system.AddParticle(system.TemplateParticle(), motion);
            }
            cpeField field;
            field.AddSystem(&system);
            field.WindVelocity = wind;
            field.FieldAcceleration = {0, 0, 1e-38f};
            field.Update(step);
            for (int slot = 0; slot < 4; ++slot)
            {
                // Through volatiles, so that the expectation is the processor's own float arithmetic.
                volatile float dragStep = field.Drag * step;
                cVector expected = velocities[slot] + field.FieldAcceleration * step;
                const cVector gap = wind - expected;
                expected += cVector(gap.x * dragStep, gap.y * dragStep, gap.z * dragStep);
                const cVector& actual = system.GetMotion(slot).velocity;
                EXPECT_EQ(std::memcmp(&expected, &actual, sizeof expected), 0)
                    << "slot " << slot << " wind x " << wind.x << " step " << step;
            }
        }
    }
}

// Bodies step only the models that animate: a moving system hung on a body or a node beside plain
// models still moves its particles with its owner's step, and a hidden body steps none.
TEST_F(ParticleTest, ABodyOrNodeStepsItsMovingSystemBesidePlainModels)
{
    cBody body;
    cBone node;
    for (cBody* owner : {&body, static_cast<cBody*>(&node)})
    {
        owner->AddModel(QNEW cSprite);
        cpsDynamic* system = QNEW cpsDynamic;
        system->SetCapacity(1);
        ParticleMotion motion;
        motion.velocity = {2, 0, 0};
        system->AddParticle(system->TemplateParticle(), motion);
        owner->AddModel(system);
        owner->AddModel(QNEW cSprite);
        EXPECT_FALSE(owner->GetModel(0)->IsAnimated());
        EXPECT_TRUE(owner->GetModel(1)->IsAnimated());
        owner->Update(0.5f, 0.5f);
        EXPECT_EQ(system->GetParticle(0).position, cVector(1, 0, 0)) << owner->className.Text();
        owner->SetVisible(false);
        owner->Update(0.5f, 0.5f);
        const float hidden = owner == &body ? 1.0f : 2.0f; // a node animates whether shown or not
        EXPECT_EQ(system->GetParticle(0).position, cVector(hidden, 0, 0)) << owner->className.Text();
        // Taken off and put back, the system is counted once.
        owner->RemoveModel(system);
        owner->AddModel(system);
        owner->SetVisible(true);
        owner->Update(0.5f, 0.5f);
        EXPECT_EQ(system->GetParticle(0).position, cVector(hidden + 1.0f, 0, 0)) << owner->className.Text();
    }
}

TEST_F(ParticleTest, AFullPoolOverwritesItsSlotsInRotationAndNeverGrows)
{
    cpsDynamic system;
    system.SetCapacity(4);
    cpeSimplePointEmitter emitter;
    emitter.AddSystem(&system);
    for (int i = 0; i < 4; ++i)
    {
        emitter.SetEmitPosition({float(i), 0, 0}, 0.0f, 0);
        emitter.EmitBurst(1);
    }
    system.Render(cMatrix::Identity(), false);
    EXPECT_EQ(system.GetBuiltCount(), 4);
    const float expected[][4] = {{4, 1, 2, 3}, {4, 5, 2, 3}, {4, 5, 6, 3}, {4, 5, 6, 7}, {8, 5, 6, 7}};
    for (int i = 0; i < 5; ++i)
    {
        emitter.SetEmitPosition({float(4 + i), 0, 0}, 0.0f, 0);
        emitter.EmitBurst(1);
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(system.GetParticle(slot).position.x, expected[i][slot])
                << "emission " << i << " slot " << slot;
    }
    EXPECT_EQ(system.GetCapacity(), 4);
    // A burst larger than the pool only fills it.
    emitter.EmitBurst(1000);
    EXPECT_EQ(system.CountAlive(), 4);
}

// The steps walk only the listed live slots: after emissions into free and recycled slots, deaths in any
// order, a burst through a full pool and the pool resized, the list holds exactly the living slots, once
// each.
TEST_F(ParticleTest, TheLiveListHoldsExactlyTheLivingSlots)
{
    const auto expectListed = [](const cParticleSystem& system, const char* when)
    {
        std::vector<int> listed;
        for (int index = 0; index < system.GetLiveCount(); ++index)
            listed.push_back(system.GetLiveSlot(index));
        std::sort(listed.begin(), listed.end());
        std::vector<int> living;
        for (int slot = 0; slot < system.GetCapacity(); ++slot)
        {
            if (system.GetParticle(slot).alive)
                living.push_back(slot);
        }
        EXPECT_EQ(listed, living) << when;
    };
    cpsFlow system;
    system.SetCapacity(16);
    cpeSimplePointEmitter emitter;
    emitter.AddSystem(&system);
    emitter.SetEmitVelocity({1, 0, 0}, 2.0f, 0);
    cpeField field;
    field.AddSystem(&system);
    for (int step = 0; step < 300; ++step)
    {
        // Lifetimes between 0.5 and 1 second: particles die in a scattered order.
        system.TemplateMotionRecord().lifetime = 0.5f + 0.5f * float(step % 7) / 7.0f;
        emitter.EmitBurst(step % 50 == 0 ? 40 : step % 3);
        field.Update(0.02f);
        system.Update(0.02f);
        expectListed(system, ("step " + std::to_string(step)).c_str());
    }
    system.TemplateMotionRecord().lifetime = 0.0f;
    emitter.EmitBurst(20);
    expectListed(system, "full");
    EXPECT_EQ(system.GetLiveCount(), 16);
    system.SetCapacity(5);
    expectListed(system, "shrunk");
    system.SetCapacity(12);
    expectListed(system, "grown");
    system.Render(cMatrix::Identity(), false);
    EXPECT_EQ(system.GetBuiltCount(), system.CountAlive());
    cpsGrains grains;
    grains.SetCapacity(8);
    expectListed(grains, "grains");
    EXPECT_EQ(grains.GetLiveCount(), 8);
}

TEST_F(ParticleTest, APointEmitterScattersInItsModesAndLifetimes)
{
    cpsDynamic system;
    system.SetCapacity(300);
    system.TemplateMotionRecord().lifetime = 4.0f;
    cpeSimplePointEmitter emitter;
    emitter.AddSystem(&system);
    emitter.Colour = 0xFF00FF00;
    emitter.Size = 3.0f;
    emitter.SetEmitVelocity({0, 0, -1}, 0.0f, 0);
    const int modes[] = {cpeSimplePointEmitter::kBall, cpeSimplePointEmitter::kDisc,
                         cpeSimplePointEmitter::kRing};
    for (int mode : modes)
    {
        emitter.SetEmitPosition({1, 2, 3}, 5.0f, mode);
        emitter.EmitBurst(100);
    }
    for (int slot = 0; slot < 300; ++slot)
    {
        const int mode = modes[slot / 100];
        const cVector offset = system.GetParticle(slot).position - cVector(1, 2, 3);
        if (mode == cpeSimplePointEmitter::kRing)
        {
            EXPECT_NEAR(offset.Length(), 5.0f, 1e-4f);
        }
        else
        {
            EXPECT_LE(offset.Length(), 5.0001f);
        }
        if (mode != cpeSimplePointEmitter::kBall)
        {
            EXPECT_NEAR(offset.z, 0.0f, 1e-5f);
        }
        const ParticleMotion& motion = system.GetMotion(slot);
        EXPECT_GE(motion.lifetime, 2.0f);
        EXPECT_LT(motion.lifetime, 4.0f);
        EXPECT_EQ(motion.velocity, cVector(0, 0, -1));
        EXPECT_EQ(system.GetParticle(slot).baseColour, 0xFF00FF00u);
        EXPECT_EQ(system.GetParticle(slot).size, 3.0f);
    }
    // The ball reaches out of the plane.
    float highest = 0.0f;
    for (int slot = 0; slot < 100; ++slot)
        highest = std::max(highest, std::fabs(system.GetParticle(slot).position.z - 3.0f));
    EXPECT_GT(highest, 1.0f);
}

TEST_F(ParticleTest, QuadsSpanTheAxesAndShowTheirFrameUpright)
{
    cpsDynamic system;
    system.SetCapacity(2);
    system.SetFrameGrid(2);
    system.SetPlaneAxes({0, 0, -1}, {0, 1, 0});
    Particle particle = system.TemplateParticle();
    particle.position = {10, 20, 30};
    particle.width = 2.0f;
    particle.height = 4.0f;
    particle.size = 1.5f;
    particle.frame = 3;
    particle.drawColour = 0x80FF0000;
    system.AddParticle(particle, ParticleMotion());
    system.Render(cMatrix::Identity(), true);
    ASSERT_EQ(system.GetBuiltCount(), 1);
    ASSERT_EQ(system.GetVertexCount(), 4);
    const cVector right = system.GetAxisRight();
    EXPECT_EQ(right, cVector(-1, 0, 0));
    // Top left, top right, bottom left, bottom right: 3 wide, 6 high, around the particle.
    const float corners[4][2] = {{-1.5f, 3}, {1.5f, 3}, {-1.5f, -3}, {1.5f, -3}};
    // Frame 3 of a 2 x 2 sheet is its lower right quarter, top row first.
    const float uvs[4][2] = {{0.5f, 0.5f}, {1, 0.5f}, {0.5f, 1}, {1, 1}};
    for (int corner = 0; corner < 4; ++corner)
    {
        const QuadVertex& vertex = Vertex(system, corner);
        const cVector expected =
            cVector(10, 20, 30) + right * corners[corner][0] + cVector(0, 1, 0) * corners[corner][1];
        EXPECT_FLOAT_EQ(vertex.x, expected.x) << corner;
        EXPECT_FLOAT_EQ(vertex.y, expected.y) << corner;
        EXPECT_FLOAT_EQ(vertex.z, 30.0f) << corner;
        EXPECT_EQ(vertex.colour, 0x80FF0000u);
        EXPECT_EQ(vertex.u, uvs[corner][0]) << corner;
        EXPECT_EQ(vertex.v, uvs[corner][1]) << corner;
    }
    const uint16_t* indices = system.Indices16(0);
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 6), (std::vector<uint16_t>{0, 1, 2, 3, 2, 1}));
    // A quarter turn carries the top left corner (-1.5, 3) a quarter round the centre to (-3, -1.5).
    system.GetParticle(0).angle = 1.5707964f;
    system.MarkDirty();
    system.Render(cMatrix::Identity(), true);
    EXPECT_NEAR(Vertex(system, 0).x, 10.0f + 3.0f, 1e-5f);
    EXPECT_NEAR(Vertex(system, 0).y, 20.0f - 1.5f, 1e-5f);
}

TEST_F(ParticleTest, TheWholeTextureAndTheDefaultFrame)
{
    cpsDynamic system;
    system.SetCapacity(1);
    system.SetFrameGrid(4);
    system.SetDefaultFrame(-1);
    system.AddParticle(system.TemplateParticle(), ParticleMotion());
    system.Render(cMatrix::Identity(), true);
    EXPECT_EQ(Vertex(system, 3).u, 1.0f);
    EXPECT_EQ(Vertex(system, 3).v, 1.0f);
    system.SetDefaultFrame(5);
    system.MarkDirty();
    system.Render(cMatrix::Identity(), true);
    EXPECT_EQ(Vertex(system, 0).u, 0.25f);
    EXPECT_EQ(Vertex(system, 0).v, 0.25f);
}

TEST_F(ParticleTest, AxesFollowTheCameraOrAPlane)
{
    cpsDynamic system;
    const cMatrix camera =
        cMatrix::RotationZ(0.7f) * cMatrix::RotationX(0.3f) * cMatrix::Translation({5, 6, 7});
    system.SetCameraAxes(camera.Inverse());
    for (int row = 0; row < 3; ++row)
    {
        const cVector axis =
            row == 0 ? system.GetAxisRight() : (row == 1 ? system.GetAxisUp() : system.GetAxisForward());
        EXPECT_NEAR((axis - camera.GetRow(row)).Length(), 0.0f, 1e-5f) << row;
    }
    system.SetPlaneAxes({0, 0, 2}, {0, 1, 1});
    EXPECT_EQ(system.GetAxisForward(), cVector(0, 0, 1));
    EXPECT_NEAR((system.GetAxisUp() - cVector(0, 1, 0)).Length(), 0.0f, 1e-6f);
    EXPECT_NEAR((system.GetAxisRight() - cVector(1, 0, 0)).Length(), 0.0f, 1e-6f);
    // An up along the normal still gives three axes at right angles.
    system.SetPlaneAxes({0, 1, 0}, {0, -3, 0});
    EXPECT_NEAR(system.GetAxisUp().Dot(system.GetAxisForward()), 0.0f, 1e-6f);
    EXPECT_NEAR(system.GetAxisRight().Length(), 1.0f, 1e-6f);
}

TEST_F(ParticleTest, AWorldSpaceSystemDrawsWithTheIdentityAndCarriesItsBox)
{
    cpsGrains grains;
    grains.Render(cMatrix::Translation({100, 50, -10}), true);
    EXPECT_EQ(grains.GetWorldRegionMin(), cVector(-200, -150, -310));
    EXPECT_EQ(grains.GetWorldRegionMax(), cVector(400, 250, -10));
    EXPECT_EQ(grains.worldMatrix, cMatrix::Identity());
    cpsDynamic local;
    local.Render(cMatrix::Translation({1, 2, 3}), true);
    EXPECT_EQ(local.worldMatrix, cMatrix::Translation({1, 2, 3}));
}
} // namespace
