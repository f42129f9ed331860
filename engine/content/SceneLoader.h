#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentReport.h"

namespace engine {

class Component;
class Node;
class Prefab;
class Scene;

// Builds node trees from scene and prefab files. A file is one node, or a scene of several
// top nodes: {"roots": [node, ...]}. A node:
//   {"name": "Box", "active": true, "layer": 3,
//    "transform": {"position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z] or s},
//    "components": [{"type": "ClassName", "enabled": true, ...fields}],
//    "children": [node, ...]}
// or an instance of a prefab, whose root may be renamed, (de)activated and moved, and whose
// insides are changed by overrides (path relative to the instance root, "" for the root itself):
//   {"prefab": "prefabs/Box.json", "name": "Box2", "transform": {"position": [1,0,0]},
//    "overrides": [{"path": "Lid", "component": "Spinner", "fields": {"m_Speed": 3}},
//                  {"path": "Lid/Knob", "active": false}],
//    "components": [...added...], "children": [...added...]}
// The tree is built detached; references are resolved once all of it exists, then every
// component's setRefs runs, and only then is the tree adopted into a scene (Awake, OnEnable).
// Nothing in a file can crash the loader: every problem goes to the report and the rest loads.
class SceneLoader {
public:
    // Where a built component was written, for reports about it after the build.
    struct ComponentOrigin {
        Component* component;
        std::string file;
        std::string jsonPath;
    };

    // The tree of a one-node file, detached (no Awake yet); null when the file is unusable.
    static std::unique_ptr<Node> Build(std::string_view path, ContentReport& report);
    static std::unique_ptr<Node> Build(const Prefab& prefab, ContentReport& report);
    // Every top node of a file (one for a prefab), detached.
    static std::vector<std::unique_ptr<Node>> BuildRoots(const Prefab& prefab, ContentReport& report,
                                                         std::vector<ComponentOrigin>* origins = nullptr);
    // Builds a prefab and adopts it under `parent` (a scene root when null).
    static Node* Instantiate(std::string_view path, Scene& scene, Node* parent, ContentReport& report);
    static Node* Instantiate(std::string_view path, Scene& scene, Node* parent = nullptr);
    // Builds a scene file and adopts its top nodes as roots of `scene`; they all exist in the
    // scene before the first Awake runs.
    static std::vector<Node*> LoadScene(std::string_view path, Scene& scene, ContentReport& report);
    static std::vector<Node*> LoadScene(std::string_view path, Scene& scene);
    // Adopts detached trees so that all are in the scene before any of them activates.
    static std::vector<Node*> AdoptAll(std::vector<std::unique_ptr<Node>> roots, Scene& scene, Node* parent);
    // Runs setRefs on every component of the tree, parents first, components in order.
    static void RunSetRefs(Node& root);
};

}  // namespace engine
