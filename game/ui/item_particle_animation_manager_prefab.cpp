/*
 * Assembles the object that flies item icons: a root canvas, the manager node stretched over it, a
 * fallback target and one sample for each entry of kFlyingItems. No icon is made at this point.
 * Each sample stores only a builder, and an icon node comes into being when that builder is later
 * called with a parent.
 */
#include "game/ui/item_particle_animation_manager_prefab.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/resource_manager.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/ui/particle_sample.h"
#include "game/ui/prefab/layout.h"

#include <string>
#include <utility>

namespace Fenra {
namespace {

// One flying icon of the item: a small image of its sprite.
Engine::Node* BuildFlyingIcon(Engine::Node* parent, ItemType type) {
  Engine::Node* icon = parent->AddChild(std::string(ToString(type)) + "Icon");
  Engine::UI::RectTransform::Of(icon)->SetSizeDelta({72, 72});
  auto* image = icon->AddComponent<Engine::UI::Image>();
  image->SetRaycastTarget(false);
  // Looked up per icon, at the time it is built. Without a resource manager no sprite is set, and
  // an item without a small sprite gets an empty name.
  if (const ResourceManager* resources = ResourceManager::Instance()) {
    image->SetSprite(resources->GetItemSprite("Small", type).value_or(""));
  }
  return icon;
}

}  // namespace

ItemParticleAnimationManager* BuildItemFlights(Engine::Host& host) {
  Engine::Node* node = Prefab::BuildRootCanvas(host, "ItemParticleCanvas", 200)->AddChild("ItemParticleAnimationManager");
  Prefab::Stretch(node);
  auto* manager = node->AddComponent<ItemParticleAnimationManager>();
  Engine::Node* fallback = node->AddChild("DefaultFinishPosition");
  Engine::UI::RectTransform::Of(fallback)->AnchorAt(Engine::UI::RectTransform::kTopCenter,
                                                    Engine::UI::RectTransform::kCenter, {0, -120}, {10, 10});
  manager->defaultFinishPosition = Engine::UI::RectTransform::Of(fallback);
  for (const ItemType type : kFlyingItems) {
    ParticleSample sample;
    sample.type = type;
    // The type is captured by value because the builder outlives this loop.
    sample.iconTemplate = [type](Engine::Node* parent) { return BuildFlyingIcon(parent, type); };
    manager->particleSamples.push_back(std::move(sample));
  }
  return manager;
}

}  // namespace Fenra
