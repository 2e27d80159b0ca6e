/*
 * Feeds effect source text to the parser and compares the parameter names and the error string it
 * returns. The cases cover which declarations count as parameters, how conditionals and duplicates
 * are treated, how errors are placed, and input that declares nothing. No device is needed, since
 * only text goes in and comes out.
 */
#include <gtest/gtest.h>

#include "EffectParser.hpp"

using Names = std::vector<std::string>;

TEST(EffectParser, TopLevelUniformsAreTheParameters)
{
    const char* source = R"(
// Water surface
#include "common.fxh"
#define SCALE 2.0 \
              * 3.0
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
uniform float Time = 0.0f;
static const float PI = 3.14159;
float4 Colors[4] = { {1,0,0,1}, {0,1,0,1}, float4(0,0,1,1), {1,1,1,1} };
matrix<float, 4, 4> Bones[26];
float3 LightDir <string UIName = "Light direction"; float UIMin = -1;> = {0, -1, 0};
texture Tex;
sampler2D TexSampler = sampler_state { Texture = <Tex>; MinFilter = Linear; };
float a, b = 2, c[2];
/* struct and function bodies are skipped */
struct VS_OUT { float4 pos : POSITION; float2 uv : TEXCOORD0; };
VS_OUT VS(float4 pos : POSITION, uniform float k) { VS_OUT o; o.pos = mul(pos, WorldViewProj); return o; }
float4 PS(VS_OUT i) : COLOR { return tex2D(TexSampler, i.uv) * Colors[0]; }
technique Water < string Name = "w"; >
{
    pass P0 { VertexShader = compile vs_2_0 VS(1.0); PixelShader = compile ps_2_0 PS(); }
}
)";
    const d3dx::EFFECT_PARSE parse = d3dx::ParseEffectParameters(source);
    EXPECT_EQ(parse.error, "");
    // Names come in order of declaration, and one statement can give several, as a, b and c show.
    // PI is left out as static const, and k because it is a function argument. Annotation names
    // such as UIName and names inside struct, function and technique bodies do not count either.
    EXPECT_EQ(parse.parameters, (Names{"WorldViewProj", "Time", "Colors", "Bones", "LightDir", "Tex", "TexSampler",
                                       "a", "b", "c"}));
}

TEST(EffectParser, BothBranchesOfAConditionalCountOnce)
{
    // SKINNED is not defined, yet Bones is expected, so both branches are read. World appears in
    // each and is listed once, at its first place.
    const d3dx::EFFECT_PARSE parse = d3dx::ParseEffectParameters(
        "#ifdef SKINNED\nfloat4x3 Bones[20];\nfloat4x4 World;\n#else\nfloat4x4 World;\n#endif\n");
    EXPECT_EQ(parse.error, "");
    EXPECT_EQ(parse.parameters, (Names{"Bones", "World"}));
}

TEST(EffectParser, TextThatDoesNotReadGivesTheErrorAndItsPlace)
{
    struct ERROR_CASE {
        const char* name;
        const char* source;
        const char* error;
    };
    const ERROR_CASE cases[] = {
        {"missing semicolon", "float4x4 World\nfloat Time;", "memory(2,1): error X3000: syntax error: unexpected token 'float'"},
        {"name without type", "World;", "memory(1,6): error X3000: syntax error: unexpected token ';'"},
        {"unclosed body", "float4 PS() : COLOR {\n return 0;\n", "memory(3,1): error X3000: syntax error: unexpected end of file"},
        {"unterminated comment", "float a;\n  /* no end", "memory(2,3): error X3000: unterminated comment"},
        {"unterminated string", "string s = \"abc\n;", "memory(1,12): error X3000: unterminated string"},
        {"stray closing brace", "}", "memory(1,1): error X3000: syntax error: unexpected token '}'"},
        {"binary", "\x01\x09\xFF\xFE", "memory(1,1): error X3000: syntax error: unexpected token '\x01'"},
    };
    for (const ERROR_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const d3dx::EFFECT_PARSE parse = d3dx::ParseEffectParameters(c.source);
        EXPECT_EQ(parse.error, c.error);
        // An error discards names already read: the unterminated comment case declares a before it
        // fails.
        EXPECT_TRUE(parse.parameters.empty());
    }
}

TEST(EffectParser, EmptyAndCommentOnlyTextsHaveNoParameters)
{
    EXPECT_TRUE(d3dx::ParseEffectParameters("").parameters.empty());
    // A lone semicolon at top level is accepted as an empty declaration.
    EXPECT_EQ(d3dx::ParseEffectParameters("  // nothing\n/* at all */ ;").error, "");
}
