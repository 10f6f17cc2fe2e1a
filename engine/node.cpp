/*
 * Keeps a tree of nodes in which a node owns its children and components, and keeps the cached
 * activeInHierarchy_ in step with that tree. Moving or switching a node ends in RefreshHierarchy,
 * which calls component hooks only where the cached state changes. Hooks may alter the tree, so
 * the loops that call them go by index and read the size again at each step. Destruction takes two
 * steps: RunDestroyHooks runs while the subtree still exists, and the destructor frees the memory
 * later.
 */
#include "engine/node.h"

#include "engine/host.h"
#include "engine/log.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace Engine {

Node::Node(Host& host, std::string name, Node* parent) : host_(host), name_(std::move(name)), parent_(parent) {
  activeInHierarchy_ = parent == nullptr ? true : parent->activeInHierarchy_;
}

// Clearing by hand makes the children go first; implicit destruction would take components_ before
// children_, as it is declared later.
Node::~Node() {
  // Children and components die with the node; their hooks already ran (RunDestroyHooks).
  children_.clear();
  components_.clear();
}

// Hides the scene root: a node directly below it reports no parent, which also keeps the root's
// name out of Path.
Node* Node::Parent() const { return parent_ != nullptr && !parent_->isSceneRoot_ ? parent_ : nullptr; }

std::vector<Node*> Node::Children() const {
  std::vector<Node*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

Node* Node::AddChild(std::string name) {
  children_.push_back(std::unique_ptr<Node>(new Node(host_, std::move(name), this)));
  return children_.back().get();
}

// Needs a non-null parent_. The caller must put the returned pointer into a child list, or this
// node dies with it; parent_ itself is left unchanged.
std::unique_ptr<Node> Node::DetachFromParent() {
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  return self;
}

bool Node::SetParent(Node* parent, int siblingIndex) {
  if (isSceneRoot_) return false;
  Node* target = parent != nullptr ? parent : &host_.SceneRoot();
  // Climbs from the target itself, so a move onto this node is refused as well as one below it;
  // either would make a cycle cut off from the tree.
  for (Node* n = target; n != nullptr; n = n->parent_) {
    if (n == this) {
      Log::Error("Node::SetParent() --> cannot move {} under itself", name_);
      return false;
    }
  }
  std::unique_ptr<Node> self = DetachFromParent();
  parent_ = target;
  auto& siblings = target->children_;
  const auto count = static_cast<int>(siblings.size());
  // The index counts the siblings without this node: moving A in [A, B, C] to 2 finds [B, C] and
  // gives [B, C, A].
  const int index = siblingIndex < 0 || siblingIndex > count ? count : siblingIndex;
  siblings.insert(siblings.begin() + index, std::move(self));
  // Before and after the hooks: they may look at the tree, and they may change it.
  UI::RectTransform::MarkHierarchyChanged();
  RefreshHierarchy(target->activeInHierarchy_);
  UI::RectTransform::MarkHierarchyChanged();
  return true;
}

int Node::SiblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  std::unique_ptr<Node> self = DetachFromParent();
  auto& siblings = parent_->children_;
  const auto count = static_cast<int>(siblings.size());
  const int at = index < 0 || index > count ? count : index;
  siblings.insert(siblings.begin() + at, std::move(self));
  UI::RectTransform::MarkHierarchyChanged();
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Before and after the hooks: they may look at the tree, and they may change it.
  UI::RectTransform::MarkHierarchyChanged();
  // Below an inactive ancestor the result stays false, so only activeSelf_ changes and no hook
  // runs.
  RefreshHierarchy(parent_ == nullptr ? true : parent_->activeInHierarchy_);
  UI::RectTransform::MarkHierarchyChanged();
}

void Node::RefreshHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged state here means unchanged states below, so the whole subtree can be skipped.
  if (now == activeInHierarchy_) return;
  // Stored before the hooks run, so that they see the new state and a nested SetActive compares
  // against it.
  activeInHierarchy_ = now;
  // Hooks may add or remove components and children, so walk by index over what exists now.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (now) {
      c->HierarchyActivated();
    } else {
      c->HierarchyDeactivated();
    }
    if (activeInHierarchy_ != now) return;  // a hook switched this node again; that call finished the job
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    // Passes the member and not `now`, since a child's hook may have switched this node during the
    // loop.
    children_[i]->RefreshHierarchy(activeInHierarchy_);
  }
}

void Node::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Set before activation, so the hook can already reach its node. On an inactive node the hook
  // waits for RefreshHierarchy.
  raw->node_ = this;
  components_.push_back(std::move(component));
  if (activeInHierarchy_) raw->HierarchyActivated();
}

Node* Node::FindChild(std::string_view name) const {
  for (const auto& c : children_) {
    // Skipping nodes due for destruction lets a replacement of the same name be found in the same
    // frame.
    if (c->name_ == name && !c->destroyRequested_) return c.get();
  }
  return nullptr;
}

// Takes one name per round: "a/b" looks up "a", then "b" below it. An empty path gives this node,
// and "a/" gives the same as "a".
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty() && current != nullptr) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    current = current->FindChild(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(current);
}

std::string Node::Path() const {
  if (Parent() == nullptr) return name_;
  return Parent()->Path() + "/" + name_;
}

TaskScope& Node::Tasks() {
  if (!tasks_) tasks_ = std::make_unique<TaskScope>(name_ + " task");
  return *tasks_;
}

bool Node::VisitConst(bool includeInactive, const std::function<bool(const Node&)>& visit) const {
  // A skipped subtree returns true so that its siblings are still visited; false means the visitor
  // asked to stop.
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!visit(*this)) return false;
  for (const auto& c : children_) {
    if (!c->VisitConst(includeInactive, visit)) return false;
  }
  return true;
}

void Node::CollectUpdatable(std::vector<Component*>& out) {
  if (!activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (c->enabled_ && !c->destroyed_) out.push_back(c.get());
  }
  for (const auto& child : children_) child->CollectUpdatable(out);
}

void Node::RunDestroyHooks() {
  // Set first, so FindChild no longer returns this node while the hooks run.
  destroyRequested_ = true;
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->RunDestroy();
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RunDestroyHooks();
  tasks_.reset();
}

void Node::DestroyComponentNow(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [component](const auto& p) { return p.get() == component; });
  if (it == components_.end()) return;
  component->RunDestroy();
  // Searched again because the destroy hook may have changed components_ and made the first
  // iterator invalid.
  components_.erase(std::find_if(components_.begin(), components_.end(),
                                 [component](const auto& p) { return p.get() == component; }));
}

}  // namespace Engine
