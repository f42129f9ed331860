#include "engine/core/Object.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
std::uint64_t g_nextInstanceId = 1;
}

Object::Object() : m_life(std::make_shared<LifeCell>()), m_instanceId(g_nextInstanceId++) {
    m_life->object = this;
}

Object::~Object() { m_life->object = nullptr; }

void Object::Destroy(Object* object) {
    if (!object || object->m_destroyRequested) return;
    Scene* scene = nullptr;
    if (auto* node = dynamic_cast<Node*>(object)) scene = node->GetScene();
    else if (auto* c = dynamic_cast<Component*>(object)) scene = c->GetNode() ? c->GetNode()->GetScene() : nullptr;
    object->m_destroyRequested = true;
    // A detached tree has no frame loop: it stays marked and dies with its owner.
    if (scene) scene->RequestDestroy(object);
}

}  // namespace engine
