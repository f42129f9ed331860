// --check-content on the shipped content, and on copies of it with one file damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/GameProcess.h"
#include "tests/e2e/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using e2e::GameProcess;
using e2e::GameRun;
using e2e::ScratchDir;
using nlohmann::json;

// The check plays every shipped level, which takes minutes under the sanitizers on a small machine.
GameRun checkContent(const std::string& contentDir, const ScratchDir& dir) {
    return GameProcess::Run({"--check-content", "--content", contentDir}, dir.Path(), {}, 400.0);
}

std::string lastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
    std::size_t at = trimmed.rfind('\n');
    return at == std::string::npos ? trimmed : trimmed.substr(at + 1);
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A copy of the shipped content in `dir`, for one case to damage.
fs::path copyOfContent(const ScratchDir& dir) {
    const fs::path copy = dir.File("content");
    fs::copy(TT_CONTENT_DIR, copy, fs::copy_options::recursive);
    return copy;
}

// The check on the damaged `copy` fails, printing `expected`.
GameRun expectTheCheckFails(const fs::path& copy, const ScratchDir& dir, const char* expected) {
    GameRun run = checkContent(copy.string(), dir);
    EXPECT_EQ(run.exitStatus, 1) << run.out << run.err;
    EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
    return run;
}

struct Damage {
    const char* name;
    const char* file;      // relative to the content root
    const char* pointer;   // JSON pointer of the value replaced
    json value;            // what goes there
    const char* expected;  // the report line, up to the colon before the message
};

}  // namespace

TEST(ContentCheckE2e, TheShippedContentHasNoProblems) {
    ScratchDir dir;
    GameRun run = checkContent(TT_CONTENT_DIR, dir);
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_EQ(lastLine(run.out), "Content check: no problems") << run.out;
}

TEST(ContentCheckE2e, ACopyWithOneDamagedFileFailsNamingTheFileAndTheJsonPath) {
    const Damage cases[] = {
        {"a number field given a string", "config/GameConfig.json", "/GamePlay/InputData/CheckingDistance", "far",
         "Content problem in config/GameConfig.json at /GamePlay/InputData/CheckingDistance: expected a number"},
        {"a sound that does not exist", "config/GameConfig.json", "/Audio/PopSound", "sounds/no-such-sound.wav",
         "Content problem in config/GameConfig.json at /Audio/PopSound: missing asset \"sounds/no-such-sound.wav\""},
        {"a component type nobody registered", "scenes/main.json", "/roots/0/components/0/type", "NoSuchManager",
         "Content problem in scenes/main.json at /roots/0/components/0/type: unknown component type \"NoSuchManager\""},
        {"a stage reward of nothing", "ui/popup_level_start.json", "/children/0/children/5/children/1/children/3/components/2/m_AddingAmount", 0,
         "Content problem in ui/popup_level_start.json at /children/0/children/5/children/1/children/3/components/2: the reward item's "
         "m_AddingAmount must be more than 0, not 0"},
        {"a stage reward that takes coins", "ui/popup_level_start.json", "/children/0/children/5/children/1/children/3/components/2/m_AddingAmount",
         -250, "Content problem in ui/popup_level_start.json at /children/0/children/5/children/1/children/3/components/2: the reward item's "
               "m_AddingAmount must be more than 0, not -250"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const fs::path copy = copyOfContent(dir);
        json doc = json::parse(readText(copy / c.file));
        ASSERT_TRUE(doc.contains(json::json_pointer(c.pointer))) << "the shipped " << c.file << " no longer has " << c.pointer;
        doc[json::json_pointer(c.pointer)] = c.value;
        std::ofstream(copy / c.file) << doc.dump(2);

        GameRun run = expectTheCheckFails(copy, dir, c.expected);
        // One damaged value is one problem, not a cascade.
        EXPECT_EQ(lastLine(run.out), "Content check: 1 problem") << run.out;
    }
}

TEST(ContentCheckE2e, AFileThatIsNotJsonIsNamedAndTheCheckGoesOnToTheRest) {
    ScratchDir dir;
    const fs::path copy = copyOfContent(dir);
    {
        std::string text = readText(copy / "config/GameConfig.json");
        std::ofstream(copy / "config/GameConfig.json") << text.substr(0, text.size() / 2);
    }
    // A second, independent fault elsewhere must still be found.
    json scene = json::parse(readText(copy / "scenes/main.json"));
    scene["/roots/0/components/0/type"_json_pointer] = "NoSuchManager";
    std::ofstream(copy / "scenes/main.json") << scene.dump(2);

    GameRun run = expectTheCheckFails(copy, dir, "Content problem in config/GameConfig.json at ");
    EXPECT_NE(run.out.find("Content problem in scenes/main.json at /roots/0/components/0/type"), std::string::npos) << run.out;
}

namespace {

struct Unwinnable {
    const char* name;
    const char* file;       // the level, relative to the content root
    const char* component;  // the type of the component changed
    const char* field;
    json value;
    const char* expected;  // the report line
};

// Sets `field` on every component of type `component` in the tree of `node`.
void setField(json& node, const Unwinnable& c) {
    if (node.contains("components"))
        for (json& component : node["components"])
            if (component.value("type", "") == c.component) component[c.field] = c.value;
    if (node.contains("children"))
        for (json& child : node["children"]) setField(child, c);
}

}  // namespace

TEST(ContentCheckE2e, ALevelThatCannotBeWonFromItsStartIsNamedWithWhatItIsShort) {
    const Unwinnable cases[] = {
        {"a third truck for cars of two colours, three of each", "levels/car_truck/CarTruckLevel01.json", "QueueVehicleHandler", "m_NeededAmount",
         3,
         "Content problem in levels/car_truck/CarTruckLevel01.json at /components/0: level \"Car Truck 1\" cannot be won from its start: 1 of 3 "
         "empty receivers cannot be filled with 2 of one kind"},
        {"three date cars for two colour groups of three", "levels/character_car/CharacterCarLevel02.json", "SimpleCharacterHandler",
         "m_CharacterColorDistribution", json::array({3, 3}),
         "Content problem in levels/character_car/CharacterCarLevel02.json at /components/0: level \"Character Car 2\" cannot be won from its "
         "start: 1 of 3 empty receivers cannot be filled with 2 of one kind"},
    };
    for (const Unwinnable& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const fs::path copy = copyOfContent(dir);
        json level = json::parse(readText(copy / c.file));
        setField(level, c);
        std::ofstream(copy / c.file) << level.dump(1);

        GameRun run = expectTheCheckFails(copy, dir, c.expected);
        EXPECT_EQ(lastLine(run.out), "Content check: 1 problem") << run.out;
    }
}

namespace {
struct Unplayable {
    const char* name;
    const char* file;      // replaced by `text` in a copy of the content
    const char* find;      // with `text`, only this substring of the file is replaced (empty: whole file)
    const char* text;
    const char* expected;  // a report line the check must print
};
}  // namespace

// Copies that every file-by-file check accepts, but that the game cannot play: the check must
// fail on each, saying what the game's own lookups miss.
TEST(ContentCheckE2e, ContentTheGameCannotPlayFailsTheCheck) {
    const Unplayable cases[] = {
        {"an empty main scene", "scenes/main.json", "", "{}",
         "Content problem in scenes/main.json at /: no LevelManager: the game has no levels to play"},
        {"an empty main scene has no camera", "scenes/main.json", "", "{}",
         "Content problem in scenes/main.json at /: no main camera (a Camera tagged main or on a node named \"Main Camera\")"},
        {"an empty item prefab", "prefabs/item_box/Item.json", "", "{}",
         "Content problem in scenes/main.json at /: playing every level: Entity of type "
         "GameplayLogic::Matching::ItemBoxMatching::Item wasn't found!"},
        {"a child looked up by name renamed away", "prefabs/vehicles/MovingCar.json", "\"ExplosionVFX\"", "\"Renamed\"",
         "Content problem in scenes/main.json at /: playing every level: FindDeepChild didn't find: 'ExplosionVFX' in Node 'MovingCar'"},
    };
    for (const Unplayable& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const fs::path copy = copyOfContent(dir);
        std::string text = readText(copy / c.file);
        if (std::string(c.find).empty()) {
            text = c.text;
        } else {
            auto at = text.find(c.find);
            ASSERT_NE(at, std::string::npos) << "the shipped " << c.file << " no longer has " << c.find;
            text.replace(at, std::string(c.find).size(), c.text);
        }
        std::ofstream(copy / c.file, std::ios::trunc) << text;
        expectTheCheckFails(copy, dir, c.expected);
    }
}

// A material only a pooled prefab uses is reported under its own file by the file-by-file pass,
// not only by the play-through.
TEST(ContentCheckE2e, AFileReachedOnlyThroughAPoolIsNamedItself) {
    ScratchDir dir;
    const fs::path copy = copyOfContent(dir);
    std::ofstream(copy / "prefabs/vehicles/materials/Tyre.json", std::ios::trunc) << "garbage{";
    GameRun run = expectTheCheckFails(copy, dir, "Content problem in prefabs/vehicles/materials/Tyre.json at /: malformed JSON");
    EXPECT_EQ(run.out.find("playing every level"), std::string::npos) << run.out;
}
