#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// Every colour a level can match by must stay apart for players with the common red-green
// deficiencies. Colours are simulated with Machado, Oliveira and Fernandes (2009) at severity 1.0,
// applied in linear RGB, and compared in CIELAB (ΔE 1976).
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Columns-major for glm: each glm::mat3 column is a column of the published row-major matrix.
const glm::mat3 k_Protanopia = glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f,  //
                                                        0.114503f, 0.786281f, 0.099216f,   //
                                                        -0.003882f, -0.048116f, 1.051998f));
const glm::mat3 k_Deuteranopia = glm::transpose(glm::mat3(0.367322f, 0.860646f, -0.227968f,  //
                                                          0.280085f, 0.672501f, 0.047413f,   //
                                                          -0.011820f, 0.042940f, 0.968881f));
// Clearly told apart at a glance, not only side by side.
constexpr float k_MinDeltaE = 20.f;

json readJson(const std::string& contentPath) {
    std::ifstream in(fs::path(TT_CONTENT_DIR) / contentPath);
    return json::parse(in, nullptr, false);
}

glm::vec3 linearFromHex(const std::string& hex) {
    glm::vec3 c(0.f);
    for (int i = 0; i < 3; ++i) {
        const float s = std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.f;
        c[i] = s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
    }
    return c;
}

glm::vec3 lab(glm::vec3 linear) {
    const glm::vec3 xyz(0.4124f * linear.r + 0.3576f * linear.g + 0.1805f * linear.b,
                        0.2126f * linear.r + 0.7152f * linear.g + 0.0722f * linear.b,
                        0.0193f * linear.r + 0.1192f * linear.g + 0.9505f * linear.b);
    const glm::vec3 n = xyz / glm::vec3(0.95047f, 1.f, 1.08883f);
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116.f; };
    return {116.f * f(n.y) - 16.f, 500.f * (f(n.x) - f(n.y)), 200.f * (f(n.y) - f(n.z))};
}

glm::vec3 simulate(const glm::mat3& m, glm::vec3 linear) { return glm::clamp(m * linear, 0.f, 1.f); }

// A family: colours that can meet in one level, by colour name.
using Family = std::map<std::string, std::string>;

std::string colourOf(const std::string& contentPath, const char* key) {
    const json j = readJson(contentPath);
    return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : "";
}

// Car, truck and character colours come from the colour configs that levels pick from.
std::map<std::string, Family> families() {
    std::map<std::string, Family> out;
    for (const char* dir : {"vehicles/colors", "characters/colors"}) {
        for (const auto& file : fs::directory_iterator(fs::path(TT_CONTENT_DIR) / dir)) {
            const std::string name = file.path().stem().string();
            const json config = readJson(std::string(dir) + "/" + file.path().filename().string());
            if (config.contains("CarTexture")) out["car"][name] = colourOf(config["CarTexture"], "color");
            if (config.contains("CharacterMaterial"))
                out["character"][name] = colourOf(config["CharacterMaterial"], "_Color");
            const std::string receiver = std::string(dir) == "vehicles/colors" ? "truck" : "character's car";
            if (config.contains("VehicleReceiverTexture"))
                out[receiver][name] = colourOf(config["VehicleReceiverTexture"], "color");
        }
    }
    // Outfits: each kind of piece (hat, shirt, ...) of every outfit, as pieces of one kind are swapped.
    for (const auto& file : fs::directory_iterator(fs::path(TT_CONTENT_DIR) / "cloth/outfits")) {
        const json outfit = readJson("cloth/outfits/" + file.path().filename().string());
        if (!outfit.contains("m_Clothes")) continue;
        for (const auto& piecePath : outfit["m_Clothes"]) {
            const json piece = readJson(piecePath.get<std::string>());
            if (!piece.contains("Texture") || !piece.contains("ClothType")) continue;
            out["cloth " + piece["ClothType"].get<std::string>()][file.path().stem().string()] =
                colourOf(piece["Texture"], "color");
        }
    }
    return out;
}

TEST(ColourVisionPaletteTest, EveryPairThatCanMeetInALevelStaysApartUnderProtanopiaAndDeuteranopia) {
    const auto all = families();
    for (const char* expected : {"car", "truck", "character", "character's car", "cloth Shirt"})
        ASSERT_TRUE(all.count(expected)) << "no " << expected << " colours found";
    for (const auto& [family, colours] : all) {
        ASSERT_GE(colours.size(), 2u) << family;
        for (auto a = colours.begin(); a != colours.end(); ++a) {
            ASSERT_EQ(a->second.size() >= 7 && a->second[0] == '#', true) << family << " " << a->first << " has no colour";
            for (auto b = std::next(a); b != colours.end(); ++b) {
                const glm::vec3 ca = linearFromHex(a->second), cb = linearFromHex(b->second);
                const struct {
                    const char* name;
                    const glm::mat3* m;
                } sims[] = {{"protanopia", &k_Protanopia}, {"deuteranopia", &k_Deuteranopia}};
                EXPECT_GE(glm::distance(lab(ca), lab(cb)), k_MinDeltaE) << family << ": " << a->first << " vs " << b->first;
                for (const auto& sim : sims)
                    EXPECT_GE(glm::distance(lab(simulate(*sim.m, ca)), lab(simulate(*sim.m, cb))), k_MinDeltaE)
                        << family << ": " << a->first << " " << a->second << " vs " << b->first << " " << b->second
                        << " under " << sim.name;
            }
        }
    }
}

// The simulation itself: pure red and pure green, far apart to most eyes, nearly meet for a deuteranope.
TEST(ColourVisionPaletteTest, SimulationBringsRedAndGreenTogether) {
    const glm::vec3 red = linearFromHex("#ff0000"), green = linearFromHex("#00b000");
    const float normal = glm::distance(lab(red), lab(green));
    const float deutan = glm::distance(lab(simulate(k_Deuteranopia, red)), lab(simulate(k_Deuteranopia, green)));
    EXPECT_GT(normal, 80.f);
    EXPECT_LT(deutan, normal * 0.5f);
}

}  // namespace
