#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task_scope.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Host;

// A scene object: a named node in a tree. A parent owns its children, which are ordered (that
// order is drawing and hit-test order). A node is active by itself and, when all its ancestors
// are too, in the hierarchy. It carries components. Destruction is deferred to the end of the
// frame; re-parenting happens at once.
class Node final : public Object {
 public:
  ~Node() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // The parent, or null for a node at the top of the scene.
  Node* Parent() const;
  std::size_t ChildCount() const { return children_.size(); }
  Node* Child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  std::vector<Node*> Children() const;

  // Creates a child at the end of the child list.
  Node* AddChild(std::string name);
  // Moves this node under another parent (null: the top of the scene), at the given position
  // among its siblings (-1: last). A node cannot move under itself or its descendants.
  bool SetParent(Node* parent, int siblingIndex = -1);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // A top-level node kept when another scene is loaded.
  void SetDontDestroyOnLoad(bool keep) { dontDestroyOnLoad_ = keep; }
  bool DontDestroyOnLoad() const { return dontDestroyOnLoad_; }

  // True once Destroy was asked for (the node lives until the end of the frame).
  bool DestroyRequested() const { return destroyRequested_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) return t;
    }
    return nullptr;
  }

  // This node's component, else the first one found depth-first below it.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitConst(includeInactive, [&](const Node& n) {
      if (found == nullptr) found = n.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    VisitConst(includeInactive, [&](const Node& n) {
      for (const auto& c : n.components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed_) found.push_back(t);
      }
      return true;
    });
    return found;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // The direct child with this name, or null.
  Node* FindChild(std::string_view name) const;
  // A descendant by '/'-joined names relative to this node, or null.
  Node* Find(std::string_view path) const;
  // The '/'-joined names from the top of the scene down to this node.
  std::string Path() const;

  // Work owned by this node: dropped, never resumed, when the node is destroyed.
  TaskScope& Tasks();
  template <class T>
  void StartTask(Task<T> task) {
    Tasks().Spawn(std::move(task));
  }

 private:
  friend class Host;
  friend class Component;

  Node(Host& host, std::string name, Node* parent);

  void Attach(std::unique_ptr<Component> component);
  void RefreshHierarchy(bool parentActive);
  // Visits this node and its descendants depth-first; the visitor returns false to stop.
  bool VisitConst(bool includeInactive, const std::function<bool(const Node&)>& visit) const;
  // Every enabled component of the active part of this subtree, in tree order.
  void CollectUpdatable(std::vector<Component*>& out);
  // The destruction hooks of this subtree, then its task scopes; the memory goes with the parent's list.
  void RunDestroyHooks();
  std::unique_ptr<Node> DetachFromParent();
  void DestroyComponentNow(Component* component);

  Host& host_;
  std::string name_;
  Node* parent_ = nullptr;
  bool isSceneRoot_ = false;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;
  bool dontDestroyOnLoad_ = false;
  std::unique_ptr<TaskScope> tasks_;
};

}  // namespace Engine
