#include "charts/colour/ColorTypes.h"
#include "charts/colour/ParsedColor.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using colorm::Rgb;

// Colour texts converted into Rgb. Sources of the expected values:
//   hand: the definitions (HSL and HWB sectors, the sRGB encoding
//         1.055 v^(1/2.4) - 0.055 of 0.5 = 0.735357, times 255);
//   white: every space's white point is sRGB white;
//   published: display-p3 red is about sRGB (109.3%, -22.7%, -15.0%);
//   script: a separate Python evaluation of the conversion formulas and
//           matrices (CIE Lab with the D50 white, OKLab).
struct ConversionCase
{
    const char* text;
    double red, green, blue, alpha;
    double tolerance = 0.01;
};

const ConversionCase kConversionCases[] = {
    {"#ff3333", 255, 51, 51, 1},
    {"#ff000080", 255, 0, 0, 128.0 / 255.0},
    {"rgb(300 -20 128)", 300, -20, 128, 1}, // code 1 is taken as it is
    // hand
    {"hsl(0 100% 50%)", 255, 0, 0, 1},
    {"hsl(30 100% 50%)", 255, 127.5, 0, 1},
    {"hsl(120 100% 25%)", 0, 127.5, 0, 1},
    {"hsl(-120 100% 50%)", 0, 0, 255, 1},  // hue 240
    {"hsl(600 100% 50%)", 0, 0, 255, 1},   // hue 240
    {"hsl(300 150% 50%)", 255, 0, 255, 1}, // saturation clamped to 100%
    {"hsl(0 0% 50% / 0.3)", 127.5, 127.5, 127.5, 0.3},
    {"hwb(0 0% 0%)", 255, 0, 0, 1},
    {"hwb(180 20% 20%)", 51, 204, 204, 1},
    {"hwb(0 50% 50%)", 127.5, 127.5, 127.5, 1},
    {"hwb(0 60% 60%)", 102, 153, 153, 1}, // whiteness + blackness > 100: not rescaled
    {"color(srgb 1 0.5 0)", 255, 127.5, 0, 1},
    {"color(srgb-linear 0.5 0.5 0.5)", 187.516, 187.516, 187.516, 1},
    {"color(srgb-linear 0.001 0 1)", 0.001 * 12.92 * 255, 0, 255, 1}, // linear part of the encoding
    // white
    {"white", 255, 255, 255, 1},
    {"color(display-p3 1 1 1)", 255, 255, 255, 1},
    {"color(a98-rgb 1 1 1)", 255, 255, 255, 1},
    {"color(prophoto-rgb 1 1 1)", 255, 255, 255, 1},
    {"color(rec2020 1 1 1)", 255, 255, 255, 1},
    {"color(xyz-d65 0.9504559270516716 1 1.0890577507598784)", 255, 255, 255, 1},
    {"xyzD50(0.9642956764295677 1 0.8251046025104602)", 255, 255, 255, 1},
    {"lab(100 0 0)", 255, 255, 255, 1},
    {"lch(100 0 123)", 255, 255, 255, 1},
    {"oklab(1 0 0)", 255, 255, 255, 1},
    {"oklch(1 0 0)", 255, 255, 255, 1},
    {"color(rec2020 0 0 0)", 0, 0, 0, 1},
    // published (and script: 278.7319, -57.8192, -38.2843)
    {"color(display-p3 1 0 0)", 278.73, -57.82, -38.28, 1},
    // script
    {"lab(50 0 0)", 118.913, 118.913, 118.913, 1},
    {"lab(50 40 -20)", 170.940, 90.422, 154.172, 1},
    {"lch(60 30 120)", 130.455, 151.625, 97.414, 1},
    {"lch(60 -30 120)", 144.551, 144.551, 144.551, 1}, // negative chroma counts as 0: lab(60 0 0)
    {"oklab(0.5 0.1 -0.1)", 128.777, 69.481, 153.543, 1},
    {"oklch(0.7 0.1 200)", 64.217, 177.034, 182.851, 1},
    {"color(xyz 0.2 0.3 0.4)", -29.260, 166.831, 164.296, 1},
    {"xyzD50(0.2 0.3 0.4)", -66.106, 168.178, 188.829, 1},
    {"color(srgb-linear -0.1 0 0)", -89.044, 0, 0, 1}, // the encoding is odd-symmetric
    {"color(display-p3 0.2 0.4 0.6 / 0.5)", 26.534, 103.513, 157.335, 0.5},
};

TEST(ColorTypesTest, ConvertsColourTextsIntoRgb)
{
    for (const ConversionCase& c : kConversionCases)
    {
        SCOPED_TRACE(c.text);
        const Rgb colour(c.text);
        EXPECT_NEAR(colour.red(), c.red, c.tolerance);
        EXPECT_NEAR(colour.green(), c.green, c.tolerance);
        EXPECT_NEAR(colour.blue(), c.blue, c.tolerance);
        EXPECT_NEAR(colour.alpha(), c.alpha, 1e-12);
        // The std::string road gives the same colour.
        const Rgb fromString{std::string(c.text)};
        EXPECT_EQ(fromString.red(), colour.red());
        EXPECT_EQ(fromString.blue(), colour.blue());
    }
}

TEST(ColorTypesTest, TextConstructorEdges)
{
    const Rgb fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(fromNull.red(), 0.0);
    EXPECT_EQ(fromNull.green(), 0.0);
    EXPECT_EQ(fromNull.blue(), 0.0);
    EXPECT_EQ(fromNull.alpha(), 1.0);
    const Rgb fresh(colorm::ParsedColor{});
    EXPECT_EQ(fresh.red(), 0.0);
    EXPECT_EQ(fresh.alpha(), 1.0);
    EXPECT_THROW(Rgb("rgb(1 2)"), colorm::ParseError);
    EXPECT_THROW(Rgb(std::string("not a colour")), colorm::ParseError);
}

TEST(ColorTypesTest, RedIntoOklabAndOklchAndBack)
{
    // The published OKLab coordinates of sRGB red.
    const Rgb red(255, 0, 0, 0.25);
    const colorm::Oklab lab(red);
    EXPECT_NEAR(lab.l(), 0.627955, 1e-6);
    EXPECT_NEAR(lab.a(), 0.224863, 1e-6);
    EXPECT_NEAR(lab.b(), 0.125846, 1e-6);
    EXPECT_EQ(lab.alpha(), 0.25);
    const colorm::Oklch lch(red);
    EXPECT_NEAR(lch.l(), 0.627955, 1e-6);
    EXPECT_NEAR(lch.chroma(), 0.257683, 1e-6); // sqrt(a^2 + b^2)
    EXPECT_NEAR(lch.hue(), 29.2339, 1e-4);
    const Rgb back(lch);
    EXPECT_NEAR(back.red(), 255.0, 1e-3);
    EXPECT_NEAR(back.green(), 0.0, 1e-3);
    EXPECT_NEAR(back.blue(), 0.0, 1e-3);
    EXPECT_EQ(back.alpha(), 0.25);
}

TEST(ColorTypesTest, OklchOfGreysAndNegativeHues)
{
    // A grey has no chroma and hue 0.
    const colorm::Oklch grey(Rgb(128, 128, 128));
    EXPECT_EQ(grey.chroma(), 0.0);
    EXPECT_EQ(grey.hue(), 0.0);
    // Blue: atan2 of a negative b, brought into 0..360 (script: 264.052).
    const colorm::Oklch blue(Rgb(0, 0, 255));
    EXPECT_NEAR(blue.hue(), 264.052, 1e-3);
}

TEST(ColorTypesTest, GamutTests)
{
    struct Case
    {
        Rgb colour;
        bool inGamut;
    };
    const Case cases[] = {
        {Rgb(255, 0, 0), true},         {Rgb(0, 0, 0), true},        {Rgb(255, 255, 255), true},
        {Rgb(255.1, 0, 0), false},      {Rgb(0, -0.01, 0), false},   {Rgb(278.73, -57.82, -38.28), false},
        {Rgb(10, 20, 30, 7.0), true}, // alpha takes no part
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.colour.inGamut(), c.inGamut) << c.colour.red() << " " << c.colour.green();
        EXPECT_EQ(colorm::Oklab(c.colour).inGamut(), c.inGamut) << c.colour.red() << " " << c.colour.green();
    }
}

TEST(ColorTypesTest, WritesHexadecimal)
{
    // Expected: channels rounded halves away from zero, clamped; alpha digits
    // only below 255/255; out-of-gamut colours mapped first (script values).
    struct Case
    {
        Rgb colour;
        const char* hex;
    };
    const Case cases[] = {
        {Rgb("#ff3333"), "#ff3333"},
        {Rgb("black"), "#000000"},
        {Rgb("white"), "#ffffff"},
        {Rgb(255, 0, 0, 0.5), "#ff000080"}, // 127.5 rounds to 128
        {Rgb(255, 0, 0, 1.0), "#ff0000"},
        {Rgb(255, 0, 0, 3.0), "#ff0000"},
        {Rgb(255, 0, 0, 0.0), "#ff000000"},
        {Rgb(255, 0, 0, -2.0), "#ff000000"},
        {Rgb(10.5, 9.4999, 0.5), "#0b0901"},
        {Rgb(300, -20, 128), "#ff6c8e"}, // bisection, not the clamped #ff0080
        {Rgb(300, 300, 400, 0.5), "#ffffff80"},
        {Rgb("color(display-p3 1 0 0)"), "#ff3428"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.colour.toHex(), c.hex) << c.colour.red() << " " << c.colour.green() << " " << c.colour.blue();
}

TEST(ColorTypesTest, DarkensAndTurnsTheHue)
{
    struct Case
    {
        const char* what;
        Rgb colour;
        const char* hex;
    };
    const Case cases[] = {
        // script, and the value the shade of grey 0xCCCCCC is known by
        {"grey darkened by 0.2", Rgb(204, 204, 204).darken(0.2), "#8e8e8e"},
        {"darkened past its lightness", Rgb(255, 51, 51).darken(1.0), "#000000"},
        {"grey turned by 77 degrees", Rgb(128, 128, 128).rotateHue(77), "#808080"},
        {"turned round in full", Rgb(255, 51, 51).rotateHue(360), "#ff3333"},
        {"red turned back by 25", Rgb(255, 51, 51).rotateHue(-25), "#f82f84"},
        {"dark red lightened by 1", Rgb(128, 0, 0).darken(-1.0), "#ffffff"}, // lightness above 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.colour.toHex(), c.hex) << c.what;

    // Turning by 0 and darkening by 0 return the very colour, even outside
    // the gamut.
    const Rgb outside(300, -20, 128, 0.3);
    for (const Rgb& same : {outside.rotateHue(0.0), outside.darken(0.0)})
    {
        EXPECT_EQ(same.red(), 300.0);
        EXPECT_EQ(same.green(), -20.0);
        EXPECT_EQ(same.blue(), 128.0);
        EXPECT_EQ(same.alpha(), 0.3);
    }
}

TEST(ColorTypesTest, MapsIntoGamut)
{
    // Every linear channel 1 or more: white, alpha clamped to 0..1.
    const Rgb bright = Rgb(256, 300, 1000, 1.5).mapIntoGamut();
    EXPECT_EQ(bright.red(), 255.0);
    EXPECT_EQ(bright.green(), 255.0);
    EXPECT_EQ(bright.blue(), 255.0);
    EXPECT_EQ(bright.alpha(), 1.0);
    EXPECT_EQ(Rgb(300, 300, 300, -0.5).mapIntoGamut().alpha(), 0.0);

    // In gamut: unchanged, alpha too.
    const Rgb inside = Rgb(10.25, 20.5, 30.75, 1.5).mapIntoGamut();
    EXPECT_EQ(inside.red(), 10.25);
    EXPECT_EQ(inside.green(), 20.5);
    EXPECT_EQ(inside.blue(), 30.75);
    EXPECT_EQ(inside.alpha(), 1.5);

    // Otherwise the result is in gamut, keeps its OKLab lightness closely
    // (the bisection moves only towards the grey of that lightness), and
    // sits on the gamut's edge (script: 254.99994, 108.49815, 142.47403).
    const Rgb source(300, -20, 128, 0.75);
    const Rgb mapped = source.mapIntoGamut();
    EXPECT_TRUE(mapped.inGamut());
    EXPECT_NEAR(colorm::Oklab(mapped).l(), colorm::Oklab(source).l(), 1e-9);
    EXPECT_NEAR(mapped.red(), 254.99994, 1e-4);
    EXPECT_NEAR(mapped.green(), 108.49815, 1e-4);
    EXPECT_NEAR(mapped.blue(), 142.47403, 1e-4);
    EXPECT_EQ(mapped.alpha(), 0.75);

    // A colour whose lightness lies at or below 0 gives black.
    const Rgb dark = Rgb(-100, -5, -5, 2.0).mapIntoGamut();
    EXPECT_EQ(dark.red(), 0.0);
    EXPECT_EQ(dark.green(), 0.0);
    EXPECT_EQ(dark.blue(), 0.0);
    EXPECT_EQ(dark.alpha(), 1.0);
}

TEST(ColorTypesTest, AddsAndDividesElementWise)
{
    const colorm::Oklab sum = colorm::Oklab(0.25, 0.5, -0.75, 1.0) + colorm::Oklab(0.5, -0.25, 0.25, 0.5);
    EXPECT_EQ(sum.l(), 0.75);
    EXPECT_EQ(sum.a(), 0.25);
    EXPECT_EQ(sum.b(), -0.5);
    EXPECT_EQ(sum.alpha(), 1.5);
    const colorm::Oklab half = sum / 2.0;
    EXPECT_EQ(half.l(), 0.375);
    EXPECT_EQ(half.a(), 0.125);
    EXPECT_EQ(half.b(), -0.25);
    EXPECT_EQ(half.alpha(), 0.75);
    const colorm::Oklab same = sum / 0.0;
    EXPECT_EQ(same.l(), 0.75);
    EXPECT_EQ(same.alpha(), 1.5);

    const Rgb rgb = (Rgb(10, 20, 30, 1) + Rgb(2, 4, 6, 1)) / 4.0;
    EXPECT_EQ(rgb.red(), 3.0);
    EXPECT_EQ(rgb.green(), 6.0);
    EXPECT_EQ(rgb.blue(), 9.0);
    EXPECT_EQ(rgb.alpha(), 0.5);
}

TEST(ColorTypesTest, AccessorsReadAndWrite)
{
    colorm::Hwb hwb(10, 20, 30, 0.5);
    hwb.setWhiteness(25);
    hwb.setAlpha(0.75);
    EXPECT_EQ(hwb.hue(), 10.0);
    EXPECT_EQ(hwb.whiteness(), 25.0);
    EXPECT_EQ(hwb.blackness(), 30.0);
    EXPECT_EQ(hwb.alpha(), 0.75);
    colorm::XyzD65 xyz(0.1, 0.2, 0.3, 1);
    xyz.setZ(0.4);
    EXPECT_EQ(xyz.z(), 0.4);
    colorm::Lch lch(50, 20, 30, 1);
    lch.setHue(40);
    EXPECT_EQ(lch.hue(), 40.0);
    EXPECT_EQ(lch.chroma(), 20.0);
    colorm::Rgb rgb;
    rgb.setGreen(7);
    EXPECT_EQ(rgb.green(), 7.0);
    EXPECT_EQ(rgb.alpha(), 1.0);
}

} // namespace
