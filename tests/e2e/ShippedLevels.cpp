/*
 * Finds the level files by searching the main scene's node tree for the LevelManager node, then
 * reads a playing time from each. The times come in the same order as the files, one per file.
 */
#include "tests/e2e/ShippedLevels.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace e2e {

namespace {

using nlohmann::json;

json readJson(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The false turns parse exceptions off: bad or missing input gives a discarded value.
    return json::parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), nullptr, false);
}

}  // namespace

std::vector<std::string> ShippedLevels::Files() {
    std::vector<std::string> files;
    std::vector<json> lists = {readJson(std::filesystem::path(TT_CONTENT_DIR) / "scenes/main.json")["roots"]};
    while (!lists.empty()) {
        // A copy, because pop_back destroys the element it came from.
        json list = lists.back();
        lists.pop_back();
        if (!list.is_array()) continue;
        for (const json& node : list) {
            if (node.value("name", "") == "LevelManager" && node.contains("children")) {
                for (const json& child : node["children"])
                    if (child.contains("prefab")) files.push_back(child["prefab"].get<std::string>());
                // The first match ends the search; its children keep their scene order.
                return files;
            }
            if (node.contains("children")) lists.push_back(node["children"]);
        }
    }
    return files;
}

std::vector<float> ShippedLevels::PlayingTimes() {
    std::vector<float> times;
    for (const std::string& file : Files()) {
        json level = readJson(std::filesystem::path(TT_CONTENT_DIR) / file);
        // Stays 0 for a level without the field; if several components have it, the last one
        // counts.
        float playingTime = 0.f;
        if (level.contains("components"))
            for (const json& component : level["components"])
                if (component.contains("m_PlayingTime")) playingTime = component["m_PlayingTime"].get<float>();
        times.push_back(playingTime);
    }
    return times;
}

}  // namespace e2e
