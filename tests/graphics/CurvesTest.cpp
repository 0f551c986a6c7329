// Tests of the curves and colour helpers: evaluation at and between keys, insertion, the script commands, channel arithmetic.
#include "GraphicsFixture.h"

#include "graphics/ColourHelpers.h"
#include "graphics/cCharacteristic.h"
#include "graphics/cColorGradient.h"

namespace
{
// Adds nothing to GraphicsTest; the script test below relies on its game, Run and TakePrinted.
class CurvesTest : public GraphicsTest
{
};

// One probe of a curve: the input x and the value the curve must give there.
struct ValueCase
{
    float x;
    float expected;
};

TEST_F(CurvesTest, ACharacteristicInterpolatesBetweenItsPointsAndHoldsItsEnds)
{
    cCharacteristic curve;
    // The points go in out of order (1, then 0, then 0.5), so the checks below also prove that the
    // curve keeps them sorted by x.
    curve.AddValue(1.0f, 4.0f);
    curve.AddValue(0.0f, 1.0f);
    curve.AddValue(0.5f, 2.0f);
    // Between keys the value is linear: 0.25 lies halfway from (0, 1) to (0.5, 2), giving 1.5, and
    // 0.75 lies halfway from 2 to 4, giving 3. Inputs below the first key or above the last one
    // hold the end values.
    const ValueCase cases[] = {{0.0f, 1.0f}, {0.25f, 1.5f}, {0.5f, 2.0f}, {0.75f, 3.0f},
                               {1.0f, 4.0f}, {2.0f, 4.0f},  {-1.0f, 1.0f}};
    for (const ValueCase& c : cases)
        EXPECT_FLOAT_EQ(curve.Evaluate(c.x), c.expected) << "x = " << c.x;
    // FindIndex gives the first point whose x is not below the argument. 0.5 hits index 1 exactly,
    // 0.6 gives the next point at 2, and 5.0 gives 3, the point count, one past the end.
    EXPECT_EQ(curve.FindIndex(0.5f), 1);
    EXPECT_EQ(curve.FindIndex(0.6f), 2);
    EXPECT_EQ(curve.FindIndex(5.0f), 3);
}

TEST_F(CurvesTest, AnEmptyCurveIsZeroAndASinglePointHoldsEverywhere)
{
    cCharacteristic curve;
    // On an empty curve FindIndex gives -1, not 0, and both kinds of curve evaluate to zero.
    EXPECT_EQ(curve.FindIndex(0.0f), -1);
    EXPECT_EQ(curve.Evaluate(0.3f), 0.0f);
    cColorGradient gradient;
    EXPECT_EQ(gradient.Evaluate(0.3f), 0u);
    curve.AddValue(0.4f, 7.0f);
    for (float x : {-3.0f, 0.4f, 9.0f})
        EXPECT_EQ(curve.Evaluate(x), 7.0f);
}

TEST_F(CurvesTest, AddingAtAnExistingXReplacesAndAddingBeforeTheFirstGoesFirst)
{
    cCharacteristic curve;
    curve.AddValue(0.0f, 1.0f);
    curve.AddValue(0.5f, 2.0f);
    curve.AddValue(1.0f, 4.0f);
    // A second point at x 0.5 replaces the value 2 with 7 instead of adding a point, so the count
    // stays at 4. The point at -1 goes in front of every other point.
    curve.AddValue(0.5f, 7.0f);
    curve.AddValue(-1.0f, 9.0f);
    // Asserted, not expected, so that the loop never reads points that are not there.
    ASSERT_EQ(curve.GetPointCount(), 4);
    const float xs[] = {-1.0f, 0.0f, 0.5f, 1.0f};
    const float values[] = {9.0f, 1.0f, 7.0f, 4.0f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(curve.GetPointX(i), xs[i]);
        EXPECT_EQ(curve.GetPointValue(i), values[i]);
    }
}

TEST_F(CurvesTest, AGradientMixesEachChannelAndTruncates)
{
    cColorGradient gradient;
    gradient.AddColor(0.0f, 0x7fffffff);
    gradient.AddColor(1.0f, 0x3f404040);
    // Each channel is mixed on its own and then truncated. Alpha 0x7f and 0x3f give (127 + 63) / 2
    // = 95, and 0xff and 0x40 give (255 + 64) / 2 = 159.5, which becomes 159.
    EXPECT_EQ(gradient.Evaluate(0.5f), 0x5f9f9f9fu); // alpha 95, red, green and blue 159
    EXPECT_EQ(gradient.Evaluate(0.0f), 0x7fffffffu);
    EXPECT_EQ(gradient.Evaluate(1.0f), 0x3f404040u);
    EXPECT_EQ(gradient.Evaluate(-2.0f), 0x7fffffffu);
    EXPECT_EQ(gradient.Evaluate(3.0f), 0x3f404040u);
}

TEST_F(CurvesTest, ScriptsFillAndClearBothCurves)
{
    cCharacteristic* curve = QNEW cCharacteristic;
    cColorGradient* gradient = QNEW cColorGradient;
    // Both objects become children of the game so that script lines can reach them by the paths
    // Characteristic and ColorGradient.
    game.AddChild(curve);
    game.AddChild(gradient);
    Run("Characteristic/addvalue 0 2");
    // A comma between the arguments is accepted as well as a space.
    Run("Characteristic/addvalue 1, 6");
    Run("ColorGradient/addcolor 0 FF000000");
    Run("ColorGradient/addcolor 1 FF0000FE");
    EXPECT_FLOAT_EQ(curve->Evaluate(0.5f), 4.0f);
    // Blue runs from 0 to 0xFE, so halfway it is 127, which is 0x7F. The curve's value at 0.5 is
    // halfway from 2 to 6.
    EXPECT_EQ(gradient->Evaluate(0.5f), 0xFF00007Fu);
    // The template's defaults fill what a line leaves out: x 0, white.
    Run("ColorGradient/addcolor");
    EXPECT_EQ(gradient->Evaluate(0.0f), 0xFFFFFFFFu);
    Run("Characteristic/clear");
    Run("ColorGradient/clear");
    EXPECT_EQ(curve->GetPointCount(), 0);
    EXPECT_EQ(gradient->GetStopCount(), 0);
    // Apart from the interpreter's start-up line, nothing may be printed, so every script line
    // above was accepted without complaint.
    std::vector<std::string> lines = TakePrinted();
    std::erase(lines, "Interpreter[INTERPRETER]: Initialized.");
    EXPECT_EQ(lines, std::vector<std::string>());
    // The objects are detached from the game before they are freed.
    game.RemoveChild(curve);
    game.RemoveChild(gradient);
    delete curve;
    delete gradient;
}

// The helper is called while the table is built; the name and the hex result label a failure.
struct ColourCase
{
    const char* name;
    uint32_t result;
    uint32_t expected;
};

TEST_F(CurvesTest, ColourHelpersWorkOnEachChannel)
{
    // The expected values of LerpColour sit one below the exact mix. Weight 1 yields the first
    // colour, with 255 becoming 254; weight 0 yields the second; halfway, 0x80 becomes 0x3F.
    // Weights outside 0 to 1 hold at the nearer end. WithAlpha clamps alpha to 0 to 255. Brighten
    // adds its delta to red, green and blue, clamps each to 0 to 255 and keeps alpha. For example,
    // 0xF0 + 0x20 clamps to 0xFF and 0x08 - 0x10 clamps to 0. A delta of two billion still
    // saturates cleanly.
    const ColourCase cases[] = {
        {"lerp of white and black at 1", LerpColour(0xFFFFFFFF, 0, 1.0f), 0xFEFEFEFE},
        {"lerp of white and black at 0", LerpColour(0xFFFFFFFF, 0, 0.0f), 0},
        {"lerp of black and white at 0", LerpColour(0, 0xFFFFFFFF, 0.0f), 0xFEFEFEFE},
        {"lerp halfway", LerpColour(0xFF804020, 0x00000000, 0.5f), 0x7E3F1F0F},
        {"lerp beyond 1 holds at 1", LerpColour(0xFFFFFFFF, 0x80808080, 7.0f), 0xFEFEFEFE},
        {"lerp below 0 holds at 0", LerpColour(0xFFFFFFFF, 0x80808080, -3.0f), 0x7F7F7F7F},
        {"desaturate keeps alpha and greys", Desaturate(0x80FF0000), 0x807E3F3F},
        {"desaturate of white", Desaturate(0xFFFFFFFF), 0xFFFEFEFE},
        {"with alpha", WithAlpha(0x40, 0x12345678), 0x40345678},
        {"with alpha capped", WithAlpha(300, 0x12345678), 0xFF345678},
        {"with alpha below 0", WithAlpha(-5, 0x12345678), 0x00345678},
        {"brighten clamps", Brighten(0x80F01008, 0x20), 0x80FF3028},
        {"darken clamps", Brighten(0x80F01008, -0x10), 0x80E00000},
        {"a vast delta", Brighten(0x80102030, 2000000000), 0x80FFFFFF},
    };
    for (const ColourCase& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name << std::hex << ": 0x" << c.result;
}
} // namespace
