/*
 * Turns pointer positions into hits on graphics and into enter, exit, press, click, drag and drop
 * calls on components. Hit testing works from a cached flat list of candidates, rebuilt when the
 * hierarchy version changes, with padded bounds beside it to reject points cheaply. PointerDown,
 * PointerMove and PointerUp all go through MoveTo, which raycasts, updates the hover and then the
 * drag. Handlers run in the middle of these steps and may change the scene, so targets are held as
 * weak references, which RefreshData copies into the event data.
 */
#include "engine/ui/event_system.h"

#include "engine/host.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace Engine::UI {
namespace {

EventSystem* g_current = nullptr;

template <class Handler>
using HandlerMethod = void (Handler::*)(const PointerEventData&);

// The first active and enabled component implementing the handler, from the node up the tree.
template <class Handler>
Component* FindHandler(Node* from) {
  // All components of a node are tried, in their order, before its parent, so the nearest node
  // wins.
  for (Node* n = from; n != nullptr; n = n->Parent()) {
    for (const auto& c : n->Components()) {
      if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get()) != nullptr) return c.get();
    }
  }
  return nullptr;
}

// The node of the first component, from the node up, that takes drags.
Node* FindDragTarget(Node* from) {
  // Gives the node, not the component, because drag events go through DeliverToNode to all its
  // handlers. A begin-drag handler alone is enough to qualify.
  for (Node* n = from; n != nullptr; n = n->Parent()) {
    for (const auto& c : n->Components()) {
      if (!c->IsActiveAndEnabled()) continue;
      if (dynamic_cast<IDragHandler*>(c.get()) != nullptr || dynamic_cast<IBeginDragHandler*>(c.get()) != nullptr) {
        return n;
      }
    }
  }
  return nullptr;
}

// Calls one handler if it is still alive, active and enabled.
template <class Handler>
void Deliver(const WeakRef<Object>& handler, HandlerMethod<Handler> method, const PointerEventData& data) {
  // Checked at the call itself, since an earlier handler in the same step may have destroyed or
  // disabled this one. Empty references end here too, so callers need not test for them.
  auto* component = dynamic_cast<Component*>(handler.Get());
  if (component == nullptr || !component->IsActiveAndEnabled()) return;
  if (auto* h = dynamic_cast<Handler*>(component)) (h->*method)(data);
}

// Calls every handler of that kind on the node. The list is taken first, so handlers may add or
// remove components, or switch the node off, while it runs.
template <class Handler>
void DeliverToNode(Node* node, HandlerMethod<Handler> method, const PointerEventData& data) {
  if (node == nullptr) return;
  std::vector<WeakRef<Object>> handlers;
  for (const auto& c : node->Components()) {
    if (dynamic_cast<Handler*>(c.get()) != nullptr) handlers.emplace_back(c.get());
  }
  for (const auto& handler : handlers) Deliver<Handler>(handler, method, data);
}

bool InSubtree(const Node* node, const Node* root) {
  for (const Node* n = node; n != nullptr; n = n->Parent()) {
    if (n == root) return true;
  }
  return false;
}

const Node* NodeOf(const Object* object) {
  if (const auto* node = dynamic_cast<const Node*>(object)) return node;
  if (const auto* component = dynamic_cast<const Component*>(object)) return component->GetNode();
  return nullptr;
}

std::string PathOf(const Object* object) {
  const Node* node = NodeOf(object);
  return node != nullptr ? node->Path() : std::string("?");
}

}  // namespace

// The walk state of Collect. A nearer raycaster replaces the outer one, while groups, masks and
// canvases pile up because Check and the sorting rule need the whole chain.
struct EventSystem::BuildContext {
  GraphicRaycaster* raycaster = nullptr;
  // Farthest first, as the walk goes down.
  std::vector<CanvasGroup*> groups;
  std::vector<RectMask2D*> masks;
  std::vector<Canvas*> canvases;
};

EventSystem::EventSystem(Host& host) : host_(host) {
  g_current = this;
  // Input belongs to the host that runs now: a press meant for an earlier host's frame is gone.
  Input::Reset();
}

EventSystem::~EventSystem() {
  // A newer system may have taken over already; it must stay current.
  if (g_current == this) g_current = nullptr;
}

EventSystem* EventSystem::Current() { return g_current; }

// ---- hit testing ----------------------------------------------------------------------------

void EventSystem::RefreshCandidates() const {
  // The candidates hold raw pointers into the scene, so they are only good for the hierarchy
  // version they were built at.
  if (candidatesVersion_ == RectTransform::HierarchyVersion()) return;
  candidates_.clear();
  groups_.clear();
  masks_.clear();
  canvases_.clear();
  BuildContext context;
  Collect(host_.SceneRoot(), context);
  // Read after the walk: it may have added rect transforms to graphics that lacked one.
  candidatesVersion_ = RectTransform::HierarchyVersion();
  // Stamps are stored by candidate position, and a rebuild can put another rect at the same
  // position, so old bounds and stamps must go together.
  boundsVersion_ = 0;
  bounds_.clear();
  boundsStamps_.clear();
}

void EventSystem::RefreshBounds() const {
  // Two levels of caching: an unchanged layout version skips the whole loop, and otherwise a rect
  // is recomputed only when its own stamp differs.
  if (boundsVersion_ == RectTransform::LayoutVersion() && bounds_.size() == candidates_.size()) return;
  // Wide enough to keep every point the exact test takes despite rounding.
  constexpr float kSlack = 0.01f;
  if (bounds_.size() != candidates_.size()) {
    bounds_.assign(candidates_.size(), Bounds{});
    boundsStamps_.assign(candidates_.size(), 0);
  }
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    const std::uint64_t stamp = candidates_[i].rect->WorldStamp();
    if (stamp == boundsStamps_[i]) continue;
    const Rect r = candidates_[i].rect->WorldRect();
    bounds_[i] = {r.XMin() - kSlack, r.YMin() - kSlack, r.XMax() + kSlack, r.YMax() + kSlack};
    boundsStamps_[i] = stamp;
  }
  boundsVersion_ = RectTransform::LayoutVersion();
}

void EventSystem::Collect(Node& node, BuildContext& context) const {
  if (!node.ActiveInHierarchy()) return;
  GraphicRaycaster* const outerRaycaster = context.raycaster;
  const std::size_t outerGroups = context.groups.size();
  const std::size_t outerMasks = context.masks.size();
  const std::size_t outerCanvases = context.canvases.size();

  // Graphics wait until all components are seen, so a group, mask, canvas or raycaster listed
  // after a graphic on the same node still applies to it. Disabled groups, masks and raycasters
  // are collected as well, because Check reads their state at each hit.
  std::vector<Graphic*> graphics;
  for (const auto& c : node.Components()) {
    Component* component = c.get();
    if (auto* raycaster = dynamic_cast<GraphicRaycaster*>(component)) context.raycaster = raycaster;
    if (auto* group = dynamic_cast<CanvasGroup*>(component)) context.groups.push_back(group);
    if (auto* mask = dynamic_cast<RectMask2D*>(component)) context.masks.push_back(mask);
    if (auto* canvas = dynamic_cast<Canvas*>(component)) context.canvases.push_back(canvas);
    if (auto* graphic = dynamic_cast<Graphic*>(component)) graphics.push_back(graphic);
  }
  for (Graphic* graphic : graphics) {
    HitCandidate candidate;
    candidate.graphic = graphic;
    candidate.rect = RectTransform::Of(&node);
    candidate.raycaster = context.raycaster;
    // Each candidate keeps half-open ranges into shared vectors instead of lists of its own. With
    // 5 entries in groups_ and two groups above this graphic, begin is 5 and end is 7. The
    // reversed copy puts the nearest ancestor first, as Check and DrawingSortingOrder expect.
    candidate.groupsBegin = static_cast<std::uint32_t>(groups_.size());
    groups_.insert(groups_.end(), context.groups.rbegin(), context.groups.rend());
    candidate.groupsEnd = static_cast<std::uint32_t>(groups_.size());
    candidate.masksBegin = static_cast<std::uint32_t>(masks_.size());
    masks_.insert(masks_.end(), context.masks.rbegin(), context.masks.rend());
    candidate.masksEnd = static_cast<std::uint32_t>(masks_.size());
    candidate.canvasesBegin = static_cast<std::uint32_t>(canvases_.size());
    canvases_.insert(canvases_.end(), context.canvases.rbegin(), context.canvases.rend());
    candidate.canvasesEnd = static_cast<std::uint32_t>(canvases_.size());
    candidates_.push_back(candidate);
  }
  for (std::size_t i = 0; i < node.ChildCount(); ++i) Collect(*node.Child(i), context);

  context.raycaster = outerRaycaster;
  context.groups.resize(outerGroups);
  context.masks.resize(outerMasks);
  context.canvases.resize(outerCanvases);
}

// Returns the first test that fails, with the object to blame; an empty report means a hit.
// WhyNotHit ranks misses by comparing their Miss values, so the order of the tests and the order
// of those values belong together.
EventSystem::MissReport EventSystem::Check(const HitCandidate& candidate, Vector2 point) const {
  Graphic* graphic = candidate.graphic;
  if (!candidate.rect->ContainsWorldPoint(point)) return {Miss::OutsideRect, graphic};
  if (!graphic->IsActiveAndEnabled()) return {Miss::GraphicDisabled, graphic};
  if (!graphic->RaycastTarget()) return {Miss::NotRaycastTarget, graphic};
  if (candidate.raycaster == nullptr) return {Miss::NoRaycaster, graphic};
  if (!candidate.raycaster->IsActiveAndEnabled()) return {Miss::RaycasterDisabled, candidate.raycaster};
  // A disabled group is passed over, its ignore switch included. An enabled one is asked whether
  // it blocks before its ignore switch ends the walk, so ignoring the parents never lifts its own
  // block.
  for (std::uint32_t i = candidate.groupsBegin; i < candidate.groupsEnd; ++i) {
    const CanvasGroup* group = groups_[i];
    if (!group->IsActiveAndEnabled()) continue;
    if (!group->BlocksRaycasts()) return {Miss::GroupBlocks, group};
    if (group->IgnoreParentGroups()) break;
  }
  for (std::uint32_t i = candidate.masksBegin; i < candidate.masksEnd; ++i) {
    const RectMask2D* mask = masks_[i];
    if (mask->IsActiveAndEnabled() && !mask->ClipRect().Contains(point)) return {Miss::OutsideMask, mask};
  }
  // Destruction waits for the end of the frame; until then the node takes no more hits.
  for (const Node* n = graphic->GetNode(); n != nullptr; n = n->Parent()) {
    if (n->DestroyRequested()) return {Miss::BeingDestroyed, n};
  }
  return {};
}

int EventSystem::SortingOrderOf(const HitCandidate& candidate) const {
  // Hits follow the drawing order, so the draw list and hit testing share the rule.
  return DrawingSortingOrder(canvases_.data() + candidate.canvasesBegin, candidate.canvasesEnd - candidate.canvasesBegin);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 point) const {
  // Bounds are filled per candidate, so the candidate list has to be current first.
  RefreshCandidates();
  RefreshBounds();
  struct Hit {
    std::size_t index;
    int sortingOrder;
  };
  std::vector<Hit> hits;
  // Later candidates draw on top: walk back to front so equal sorting orders keep that order.
  for (std::size_t i = candidates_.size(); i-- > 0;) {
    const Bounds& b = bounds_[i];
    if (point.x < b.xMin || point.x > b.xMax || point.y < b.yMin || point.y > b.yMax) continue;
    const HitCandidate& candidate = candidates_[i];
    // Cheap flags first; Check would reject these too, but only after the exact rectangle test.
    if (!candidate.graphic->RaycastTarget() || !candidate.graphic->Enabled()) continue;
    if (Check(candidate, point).miss != Miss::None) continue;
    hits.push_back({i, SortingOrderOf(candidate)});
  }
  // Highest order first, stable among equals. Candidates A, B, C with orders 5, 0, 0 are met as C,
  // B, A and end up as A, C, B.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.sortingOrder > b.sortingOrder; });
  std::vector<RaycastResult> results;
  results.reserve(hits.size());
  for (const Hit& hit : hits) {
    Graphic* graphic = candidates_[hit.index].graphic;
    results.push_back({graphic->GetNode(), graphic});
  }
  return results;
}

// Returns nothing when the node or something below it is the topmost hit. Otherwise it tries the
// causes in turn: inactive, being destroyed, covered by another node, and last the candidate that
// got furthest through Check.
std::optional<std::string> EventSystem::WhyNotHit(const Node* node, Vector2 point) const {
  if (node == nullptr) return std::string("no node to hit");
  const std::string path = node->Path();
  if (!node->ActiveInHierarchy()) {
    const Node* off = node;
    while (off != nullptr && off->ActiveSelf()) off = off->Parent();
    if (off == node || off == nullptr) return fmt::format("'{}' is not active", path);
    return fmt::format("'{}' is not active in the hierarchy ('{}' is not active)", path, off->Path());
  }
  for (const Node* n = node; n != nullptr; n = n->Parent()) {
    if (!n->DestroyRequested()) continue;
    if (n == node) return fmt::format("'{}' is being destroyed", path);
    return fmt::format("'{}' is being destroyed with '{}'", path, n->Path());
  }

  // Also brings candidates_ up to date for the loop further down.
  const std::vector<RaycastResult> hits = RaycastAll(point);
  if (!hits.empty() && InSubtree(hits.front().node, node)) return std::nullopt;
  const std::string at = fmt::format("({:g}, {:g})", point.x, point.y);
  const bool hitBelow =
      std::any_of(hits.begin(), hits.end(), [node](const RaycastResult& r) { return InSubtree(r.node, node); });
  if (hitBelow) return fmt::format("'{}' is covered at {} by '{}'", path, at, hits.front().node->Path());

  // Nothing below the node takes the hit: report the graphic that came closest.
  const HitCandidate* closest = nullptr;
  MissReport report;
  for (const HitCandidate& candidate : candidates_) {
    if (!InSubtree(candidate.graphic->GetNode(), node)) continue;
    const MissReport miss = Check(candidate, point);
    // A larger Miss got further; on a tie the earlier candidate in scene order stays.
    if (closest == nullptr || miss.miss > report.miss) {
      closest = &candidate;
      report = miss;
    }
  }
  if (closest == nullptr) return fmt::format("'{}' has no active graphic in its subtree to hit", path);
  const std::string prefix = fmt::format("'{}' is not hit at {}: ", path, at);
  const std::string causePath = PathOf(report.cause);
  switch (report.miss) {
    case Miss::OutsideRect: {
      const Rect r = closest->rect->WorldRect();
      const bool own = closest->graphic->GetNode() == node;
      return prefix + fmt::format("the point is outside {} (x {:g}..{:g}, y {:g}..{:g})",
                                  own ? std::string("its rectangle") : "every rectangle below it, e.g. '" + causePath + "'",
                                  r.XMin(), r.XMax(), r.YMin(), r.YMax());
    }
    case Miss::GraphicDisabled:
      return prefix + fmt::format("the graphic on '{}' is disabled", causePath);
    case Miss::NotRaycastTarget:
      return prefix + fmt::format("'{}' is not a raycast target", causePath);
    case Miss::NoRaycaster:
      return prefix + fmt::format("there is no GraphicRaycaster at or above '{}'", causePath);
    case Miss::RaycasterDisabled:
      return prefix + fmt::format("the GraphicRaycaster on '{}' is disabled", causePath);
    case Miss::GroupBlocks:
      return prefix + fmt::format("the CanvasGroup on '{}' does not let raycasts through", causePath);
    case Miss::OutsideMask:
      return prefix + fmt::format("the point is outside the RectMask2D on '{}'", causePath);
    case Miss::BeingDestroyed:
      return prefix + fmt::format("'{}' is being destroyed", causePath);
    case Miss::None:
      break;
  }
  return prefix + "the hit test changed while it was asked";
}

// ---- pointer events -------------------------------------------------------------------------

void EventSystem::RefreshData() {
  // Weak references become plain pointers here, null for objects that are gone. A handler can make
  // them stale, so this is called again between deliveries.
  data_.pointerPress = pressNode_.Get();
  data_.pointerDrag = dynamic_cast<Node*>(dragHandler_.Get());
  data_.pointerCurrentRaycast = current_.Get();
}

void EventSystem::MoveTo(Vector2 point) {
  // Taken before the position is overwritten: from (10, 10) to (13, 14) the delta is (3, 4).
  data_.delta = point - data_.position;
  data_.position = point;
  const std::vector<RaycastResult> hits = RaycastAll(point);
  Node* top = hits.empty() ? nullptr : hits.front().node;
  current_ = top;
  RefreshData();
  UpdateHover(top);
  if (pressed_) ProcessDrag();
}

// Hover covers the target and all its ancestors. Moving from A to B under the same parent P gives
// an exit on A and an enter on B; P is in both chains and hears nothing. A null target makes an
// empty chain, so everything hovered gets its exit.
void EventSystem::UpdateHover(Node* target) {
  std::vector<WeakRef<Node>> chain;
  for (Node* n = target; n != nullptr; n = n->Parent()) chain.emplace_back(n);
  const auto contains = [](const std::vector<WeakRef<Node>>& list, const WeakRef<Node>& ref) {
    return std::find(list.begin(), list.end(), ref) != list.end();
  };
  const std::vector<WeakRef<Node>> previous = std::move(hoveredNodes_);
  hoveredNodes_ = chain;
  hovered_ = target;
  // Left nodes hear the exit first, deepest first, up to the common ancestor; then the entered
  // ones, deepest first.
  for (const auto& ref : previous) {
    if (contains(chain, ref)) continue;
    RefreshData();
    DeliverToNode<IPointerExitHandler>(ref.Get(), &IPointerExitHandler::HandlePointerExit, data_);
  }
  for (const auto& ref : chain) {
    if (contains(previous, ref)) continue;
    RefreshData();
    DeliverToNode<IPointerEnterHandler>(ref.Get(), &IPointerEnterHandler::HandlePointerEnter, data_);
  }
}

void EventSystem::ProcessDrag() {
  Node* dragNode = dynamic_cast<Node*>(dragHandler_.Get());
  // The target was fixed at the press and does not follow the pointer. While it is inactive its
  // drag events pause, but the drag is not ended here.
  if (dragNode == nullptr || !dragNode->ActiveInHierarchy()) return;
  if (!data_.dragging) {
    // Measured from the press, not from the last move, so slow movement still gets there; a
    // distance equal to the threshold starts the drag.
    if (Vector2::Distance(data_.pressPosition, data_.position) < dragThreshold_) return;
    data_.dragging = true;
    RefreshData();
    DeliverToNode<IBeginDragHandler>(dragNode, &IBeginDragHandler::HandleBeginDrag, data_);
    // A drag taken by another node than the pressed one ends the press: no click follows.
    if (pressNode_.Get() != dragNode) CancelPress();
  }
  // The delta covers the last move only, so the first drag event leaves out earlier moves below
  // the threshold. A release on the spot sends no drag event.
  if (data_.delta == Vector2{}) return;
  RefreshData();
  DeliverToNode<IDragHandler>(dynamic_cast<Node*>(dragHandler_.Get()), &IDragHandler::HandleDrag, data_);
}

// Ends the press early with its up event. The handlers are cleared before that event goes out, so
// the later PointerUp finds no up handler to call again and no click to send.
void EventSystem::CancelPress() {
  const WeakRef<Object> up = upHandler_;
  pressHandler_ = {};
  clickHandler_ = {};
  upHandler_ = {};
  pressNode_ = {};
  eligibleForClick_ = false;
  RefreshData();
  Deliver<IPointerUpHandler>(up, &IPointerUpHandler::HandlePointerUp, data_);
}

void EventSystem::PointerDown(Vector2 point) {
  if (pressed_) {
    Log::Warning("EventSystem::PointerDown() --> the pointer is already down; releasing it first");
    // Released at its last known position, so the earlier press gets its full ending before the
    // new one begins.
    PointerUp(data_.position);
  }
  pressed_ = true;
  data_.dragging = false;
  data_.pressPosition = point;
  // Without a drag target the move below cannot start a drag, although pressed_ is already set.
  dragHandler_ = {};
  MoveTo(point);
  // Enter handlers may have hidden or destroyed what the pointer came over: press what is there now.
  const std::vector<RaycastResult> hits = RaycastAll(point);
  Node* target = hits.empty() ? nullptr : hits.front().node;
  if (target != current_.Get()) {
    current_ = target;
    RefreshData();
    UpdateHover(target);
  }

  // Each kind is looked up on its own, so a child may take the down event while its parent takes
  // the click.
  Component* down = FindHandler<IPointerDownHandler>(target);
  Component* click = FindHandler<IPointerClickHandler>(target);
  Component* up = FindHandler<IPointerUpHandler>(target);
  pressHandler_ = down;
  clickHandler_ = click;
  upHandler_ = up;
  // The press belongs to the node of the first one found among down, click and up. ProcessDrag
  // compares that node with the drag node to decide whether a drag cancels the press.
  Component* owner = down != nullptr ? down : (click != nullptr ? click : up);
  pressNode_ = owner != nullptr ? owner->GetNode() : nullptr;
  dragHandler_ = FindDragTarget(target);
  eligibleForClick_ = true;
  RefreshData();
  // Listeners hear of the press before the down handler does, and get null when nothing was hit.
  // If one of them destroys or disables the handler, Deliver skips it.
  onPress_.Raise(target);
  Deliver<IPointerDownHandler>(pressHandler_, &IPointerDownHandler::HandlePointerDown, data_);
}

void EventSystem::PointerMove(Vector2 point) { MoveTo(point); }

void EventSystem::PointerUp(Vector2 point) {
  if (!pressed_) {
    Log::Warning("EventSystem::PointerUp() --> the pointer is not down");
    return;
  }
  // Still counted as pressed, so this last move can start or continue a drag, and even cancel the
  // click, before the release is handled.
  MoveTo(point);
  pressed_ = false;
  RefreshData();
  Deliver<IPointerUpHandler>(upHandler_, &IPointerUpHandler::HandlePointerUp, data_);

  Node* target = current_.Get();
  Component* clickNow = FindHandler<IPointerClickHandler>(target);
  // The click needs the same component at press and release: pressing one button and releasing
  // over another clicks neither. A drag taken by the pressed node itself leaves the click
  // possible.
  if (eligibleForClick_ && clickNow != nullptr && WeakRef<Object>(clickNow) == clickHandler_) {
    RefreshData();
    Deliver<IPointerClickHandler>(clickHandler_, &IPointerClickHandler::HandlePointerClick, data_);
  }
  // The drop goes to the nearest handler under the pointer, then end-drag to the node that was
  // dragged, wherever the pointer is. The dragging flag is cleared only afterwards, so both still
  // see it set.
  if (data_.dragging) {
    if (Component* drop = FindHandler<IDropHandler>(current_.Get())) {
      RefreshData();
      Deliver<IDropHandler>(WeakRef<Object>(drop), &IDropHandler::HandleDrop, data_);
    }
    RefreshData();
    DeliverToNode<IEndDragHandler>(dynamic_cast<Node*>(dragHandler_.Get()), &IEndDragHandler::HandleEndDrag, data_);
  }

  data_.dragging = false;
  pressHandler_ = {};
  clickHandler_ = {};
  upHandler_ = {};
  dragHandler_ = {};
  pressNode_ = {};
  eligibleForClick_ = false;
  RefreshData();
}

// The second move has a zero delta, so a tap sends no HandleDrag.
void EventSystem::Tap(Vector2 point) {
  PointerDown(point);
  PointerUp(point);
}

}  // namespace Engine::UI
