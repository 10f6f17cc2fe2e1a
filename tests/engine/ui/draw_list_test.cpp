/*
 * Builds small UI scenes and checks the flat list that DrawList::Build makes from the node tree:
 * which nodes appear, in what order from back to front, and with what colour, clip and corners.
 * Build is called again after a change, since a list shows the scene as it was when built. Order
 * is compared with the event system's hit results, which must be the exact reverse for overlapping
 * images. Many tests run a table of changes on one scene, so a row can depend on the state left by
 * the rows before it.
 */
#include "engine/ui/draw_list.h"

#include "engine/host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/skeletal_graphic.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_scene.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Engine::Color;
using Engine::Node;
using Engine::Rect;
using Engine::Vector2;
using Engine::UI::Canvas;
using Engine::UI::CanvasGroup;
using Engine::UI::DrawItem;
using Engine::UI::DrawKind;
using Engine::UI::DrawList;
using Engine::UI::Image;
using Engine::UI::ParticleEmitter;
using Engine::UI::RectMask2D;
using Engine::UI::RectTransform;
using Engine::UI::SkeletalGraphic;
using Engine::UI::Text;
using TestSupport::TestHost;
using UITestScene::AddBox;
using UITestScene::AddCanvas;
using UITestScene::AddImage;

// Node paths in drawing order, back to front. They are read from the nodes at the time of the
// call, so the nodes of the list must still exist.
std::vector<std::string> Paths(const DrawList& list) {
  std::vector<std::string> paths;
  for (const DrawItem& item : list.Items()) paths.push_back(item.node->Path());
  return paths;
}

// The result points into the list: keep the list in a variable for as long as the pointer is used.
const DrawItem* ItemOf(const DrawList& list, const Node* node) {
  for (const DrawItem& item : list.Items()) {
    if (item.node == node) return &item;
  }
  // Null means that the node is not drawn, which some tests expect.
  return nullptr;
}

// Topmost first, as hit testing reports them: the draw list's images under the point, reversed.
std::vector<std::string> TopmostImagesAt(const DrawList& list, Vector2 point) {
  std::vector<std::string> paths;
  // The last item is drawn on top, so walking backwards gives the topmost first.
  for (auto it = list.Items().rbegin(); it != list.Items().rend(); ++it) {
    // Tests the rectangle alone, without clips or alpha, which is enough for a scene of opaque,
    // unmasked images.
    if (it->kind == DrawKind::Image && RectTransform::Of(it->node)->ContainsWorldPoint(point)) {
      paths.push_back(it->node->Path());
    }
  }
  return paths;
}

std::vector<std::string> HitPaths(const Engine::UI::EventSystem& events, Vector2 point) {
  std::vector<std::string> paths;
  for (const auto& hit : events.RaycastAll(point)) paths.push_back(hit.node->Path());
  return paths;
}

TEST(DrawListTest, DrawingOrderIsTheReverseOfHitOrderAcrossCanvasesAndOverrides) {
  TestHost host;
  Node* top = AddCanvas(*host, "Top", 5);
  AddImage(top, "Popup", {100, 100, 200, 200});
  Node* main = AddCanvas(*host, "Main", 0);
  Node* back = AddImage(main, "Back", {0, 0, 1080, 1920});
  Node* child = AddImage(back, "Child", {100, 100, 100, 100});
  AddImage(child, "Grandchild", {0, 0, 100, 100});
  AddImage(main, "Front", {150, 150, 100, 100});
  Node* other = AddCanvas(*host, "Other", 0);
  AddImage(other, "Later", {0, 0, 1080, 1920});
  Canvas* nested = child->AddComponent<Canvas>();
  // Without the override this order has no effect: the first check below still finds Child inside
  // Main, under Front, despite the 10.
  nested->SetSortingOrder(10);

  // Canvases go by sorting order, and Main and Other, both at 0, go by their place in the tree.
  // Top was created first but draws last because of its 5.
  EXPECT_EQ(Paths(DrawList::Build(host->SceneRoot())),
            (std::vector<std::string>{"Main/Back", "Main/Back/Child", "Main/Back/Child/Grandchild", "Main/Front",
                                      "Other/Later", "Top/Popup"}));

  // Every change of order the sorting rule knows, checked against hit testing at an overlap.
  const std::vector<std::function<void()>> changes = {
      [] {},
      [&] { nested->SetOverrideSorting(true); },
      [&] { main->GetComponent<Canvas>()->SetSortingOrder(7); },
      [&] { nested->SetOverrideSorting(false); },
      [&] { main->Find("Front")->SetAsFirstSibling(); },
      [&] { top->GetComponent<Canvas>()->SetSortingOrder(-3); },
      [&] { other->SetAsFirstSibling(); },
  };
  // Lies inside all six images: Popup covers 100 to 300, Child and Grandchild 100 to 200 and Front
  // 150 to 250 on both axes, while Back and Later fill the screen.
  const Vector2 overlap{160, 160};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    // The changes add up: each one acts on the order left by those before it, so moving a row
    // alters what the later ones test.
    changes[i]();
    const DrawList list = DrawList::Build(host->SceneRoot());
    const std::vector<std::string> hits = HitPaths(host->Events(), overlap);
    // Keeps the comparison below from passing with two empty or shortened lists.
    EXPECT_EQ(hits.size(), 6u) << "change " << i;
    EXPECT_EQ(TopmostImagesAt(list, overlap), hits) << "change " << i;
  }
  // With the override, the nested canvas's subtree draws above every other canvas.
  nested->SetOverrideSorting(true);
  // Its order of 10 now counts against the 7 of Main, the 0 of Other and the -3 of Top.
  EXPECT_EQ(Paths(DrawList::Build(host->SceneRoot())).back(), "Main/Back/Child/Grandchild");
}

TEST(DrawListTest, ItemsCarryWhatTheirComponentShowAndSkipWhatCannotShow) {
  TestHost host;
  Node* canvas = AddCanvas(*host, "UI");
  Node* picture = AddImage(canvas, "Picture", {10, 20, 30, 40});
  Image* image = picture->GetComponent<Image>();
  image->SetSprite("main/card");
  image->SetColor({0.25f, 0.5f, 0.75f, 1});
  // The material value under this key arrives in the item as fillAmount; the label, which sets
  // none, has no value there.
  image->SetMaterialFloat(DrawList::kFillAmount, 0.3f);
  Text* label = AddBox(canvas, "Label", {0, 0, 200, 50})->AddComponent<Text>("Hello");
  label->SetFontSize(36);
  ParticleEmitter* sparks = AddBox(canvas, "Sparks", {0, 0, 10, 10})->AddComponent<ParticleEmitter>();
  sparks->SetSprite("fx/star");
  // An emitter is listed only while it plays; the stopped case below relies on that.
  sparks->Play();
  SkeletalGraphic* mascot = AddBox(canvas, "Mascot", {0, 0, 10, 10})->AddComponent<SkeletalGraphic>();
  mascot->SetAnimation(0, "idle", true);
  mascot->SetSkin("EN");

  // Serves as the baseline for the table below, so the scene must be back in this state after each
  // row.
  const DrawList all = DrawList::Build(host->SceneRoot());
  ASSERT_EQ(Paths(all), (std::vector<std::string>{"UI/Picture", "UI/Label", "UI/Sparks", "UI/Mascot"}));
  EXPECT_EQ(all[0].kind, DrawKind::Image);
  EXPECT_EQ(all[0].sprite, "main/card");
  EXPECT_EQ(all[0].color, (Color{0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(all[0].fillAmount, 0.3f);
  EXPECT_EQ(all[0].size, (Vector2{30, 40}));
  EXPECT_FALSE(all[0].clip.has_value());
  EXPECT_EQ(all[1].kind, DrawKind::Text);
  EXPECT_EQ(all[1].text, "Hello");
  EXPECT_EQ(all[1].fontSize, 36);
  EXPECT_FALSE(all[1].fillAmount.has_value());
  EXPECT_EQ(all[2].kind, DrawKind::Particles);
  EXPECT_EQ(all[2].sprite, "fx/star");
  EXPECT_EQ(all[3].kind, DrawKind::Skeleton);
  // For a skeleton the text field carries the name of the animation.
  EXPECT_EQ(all[3].text, "idle");
  EXPECT_EQ(all[3].skin, "EN");

  // One way to make a node vanish. undo has to bring it back, or the following rows would miss it
  // too.
  struct Case {
    const char* what;
    std::function<void()> hide;
    std::function<void()> undo;
    const char* gone;
  };
  const std::vector<Case> cases = {
      {"node inactive", [&] { picture->SetActive(false); }, [&] { picture->SetActive(true); }, "UI/Picture"},
      {"image disabled", [&] { image->SetEnabled(false); }, [&] { image->SetEnabled(true); }, "UI/Picture"},
      {"zero alpha", [&] { image->SetColor({1, 1, 1, 0}); }, [&] { image->SetColor({1, 1, 1, 1}); }, "UI/Picture"},
      {"empty label", [&] { label->SetText(""); }, [&] { label->SetText("Hello"); }, "UI/Label"},
      {"label disabled", [&] { label->SetEnabled(false); }, [&] { label->SetEnabled(true); }, "UI/Label"},
      {"emitter stopped", [&] { sparks->Stop(); }, [&] { sparks->Play(); }, "UI/Sparks"},
      {"skeleton disabled", [&] { mascot->SetEnabled(false); }, [&] { mascot->SetEnabled(true); }, "UI/Mascot"},
  };
  for (const Case& c : cases) {
    c.hide();
    std::vector<std::string> expected = Paths(all);
    // Needs gone to be in the baseline: find would otherwise return end, which erase does not
    // accept. Only the one path goes, so a change that hides a neighbour as well is noticed.
    expected.erase(std::find(expected.begin(), expected.end(), c.gone));
    EXPECT_EQ(Paths(DrawList::Build(host->SceneRoot())), expected) << c.what;
    c.undo();
    // Compares paths only, so an undo may leave other properties changed: the zero alpha row puts
    // back white and not the first colour.
    EXPECT_EQ(Paths(DrawList::Build(host->SceneRoot())), Paths(all)) << c.what << " undone";
  }
  // A whole canvas switched off draws nothing.
  canvas->SetActive(false);
  EXPECT_TRUE(DrawList::Build(host->SceneRoot()).Empty());
}

TEST(DrawListTest, RunTimePicturesCarryTheirTexture) {
  TestHost host;
  Node* canvas = AddCanvas(*host, "UI");
  // Shared by the raw image and the sprite below, so the checks can compare the pointer itself.
  const auto pixels = std::make_shared<Engine::Texture2D>(4, 2);
  auto* raw = AddBox(canvas, "Video", {0, 0, 40, 20})->AddComponent<Engine::UI::RawImage>();
  raw->SetTexture(pixels);
  raw->SetColor({1, 1, 1, 0.5f});
  Image* icon = AddImage(canvas, "Icon", {0, 0, 10, 10})->GetComponent<Image>();
  icon->SetSprite("main/card");
  // Set on top of a named sprite, to check that the item still brings the texture along.
  icon->SetTextureSprite(std::make_shared<Engine::Sprite>(Engine::Sprite{pixels}));
  Image* plain = AddImage(canvas, "Plain", {0, 0, 10, 10})->GetComponent<Image>();
  plain->SetSprite("main/card");
  // With no texture there is nothing to show, so this node is missing from the expected paths.
  AddBox(canvas, "Empty", {0, 0, 10, 10})->AddComponent<Engine::UI::RawImage>();

  const DrawList list = DrawList::Build(host->SceneRoot());
  ASSERT_EQ(Paths(list), (std::vector<std::string>{"UI/Video", "UI/Icon", "UI/Plain"}));
  // A raw image has no kind of its own in the list; it is an image item with a texture.
  EXPECT_EQ(list[0].kind, DrawKind::Image);
  EXPECT_EQ(list[0].texture, pixels);
  EXPECT_EQ(list[0].color, (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(list[1].texture, pixels);
  // A null texture tells the renderer's side of the list apart: such an item is known only by its
  // sprite name.
  EXPECT_EQ(list[2].texture, nullptr);
  EXPECT_EQ(list[2].sprite, "main/card");
}

TEST(DrawListTest, CanvasGroupAlphaIsFoldedIntoEveryKind) {
  TestHost host;
  Node* canvas = AddCanvas(*host, "UI");
  Node* outer = AddBox(canvas, "Outer", {0, 0, 500, 500});
  CanvasGroup* outerGroup = outer->AddComponent<CanvasGroup>();
  outerGroup->SetAlpha(0.5f);
  Node* inner = AddBox(outer, "Inner", {0, 0, 500, 500});
  CanvasGroup* innerGroup = inner->AddComponent<CanvasGroup>();
  innerGroup->SetAlpha(0.5f);
  Node* picture = AddImage(inner, "Picture", {0, 0, 10, 10});
  // Its own alpha joins the product: 0.5 * 0.5 * 0.8 = 0.2. The emitter brings no alpha below 1,
  // which leaves 0.5 * 0.5 = 0.25.
  picture->GetComponent<Image>()->SetColor({1, 0, 0, 0.8f});
  Node* sparks = AddBox(inner, "Sparks", {0, 0, 10, 10});
  sparks->AddComponent<ParticleEmitter>()->Play();

  // The rows build on each other. In the third one the inner group is disabled while still set to
  // ignore its parents, and neither setting counts: only the outer 0.5 is left, so the image gets
  // 0.5 * 0.8 = 0.4.
  struct Case {
    const char* what;
    std::function<void()> setUp;
    float imageAlpha;
    float emitterAlpha;
  };
  const std::vector<Case> cases = {
      {"both groups", [] {}, 0.2f, 0.25f},
      {"inner ignores its parents", [&] { innerGroup->SetIgnoreParentGroups(true); }, 0.4f, 0.5f},
      {"inner group disabled", [&] { innerGroup->SetEnabled(false); }, 0.4f, 0.5f},
      {"outer group opaque", [&] { innerGroup->SetEnabled(true); innerGroup->SetIgnoreParentGroups(false);
                                   // Now the inner group supplies the 0.5 and the outer one a
                                   // factor of 1, so the numbers match the row before for a
                                   // different reason.
                                   outerGroup->SetAlpha(1); }, 0.4f, 0.5f},
  };
  for (const Case& c : cases) {
    c.setUp();
    const DrawList list = DrawList::Build(host->SceneRoot());
    // Stops the test before the lookups below could follow a null pointer.
    ASSERT_EQ(list.Size(), 2u) << c.what;
    EXPECT_FLOAT_EQ(ItemOf(list, picture)->color.a, c.imageAlpha) << c.what;
    // Groups scale the alpha and leave the colour channels as they are.
    EXPECT_FLOAT_EQ(ItemOf(list, picture)->color.r, 1) << c.what;
    EXPECT_FLOAT_EQ(ItemOf(list, sparks)->color.a, c.emitterAlpha) << c.what;
  }
  // A product of zero removes the items from the list instead of keeping invisible ones.
  outerGroup->SetAlpha(0);
  EXPECT_TRUE(DrawList::Build(host->SceneRoot()).Empty());
}

TEST(DrawListTest, ClipIsTheIntersectionOfEveryMaskAbove) {
  TestHost host;
  Node* canvas = AddCanvas(*host, "UI");
  Node* outer = AddBox(canvas, "Outer", {100, 100, 400, 400});
  RectMask2D* outerMask = outer->AddComponent<RectMask2D>();
  // Reaches past the outer box, which ends at x 500, so the two masks share 300 to 500 by 150 to
  // 250: the 200 by 100 clip of the first row.
  Node* inner = AddBox(outer, "Inner", {200, 50, 400, 100});  // world 300..700 by 150..250
  RectMask2D* innerMask = inner->AddComponent<RectMask2D>();
  Node* picture = AddImage(inner, "Picture", {0, 0, 1000, 1000});
  // Sits beside the masked branch, to show that a mask clips only what is below it.
  Node* free = AddImage(canvas, "Free", {0, 0, 10, 10});

  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::optional<Rect> clip;  // of Picture; none: not clipped
    // Tells apart the two rows without a clip: with no mask the picture is drawn whole, with
    // disjoint masks it is not drawn at all.
    bool drawn;
  };
  const std::vector<Case> cases = {
      {"both masks", [] {}, Rect{300, 150, 200, 100}, true},
      {"inner padded", [&] { innerMask->SetPadding({10, 20, 0, 0}); }, Rect{310, 170, 190, 80}, true},
      {"inner mask off", [&] { innerMask->SetEnabled(false); }, Rect{100, 100, 400, 400}, true},
      {"no mask", [&] { outerMask->SetEnabled(false); }, std::nullopt, true},
      {"disjoint masks", [&] { outerMask->SetEnabled(true); innerMask->SetEnabled(true);
                               innerMask->SetPadding({});
                               // Moves the inner box beyond the outer box's right edge at 500, so
                               // the masks have no area in common.
                               RectTransform::Of(inner)->SetAnchoredPosition({500, 50}); }, std::nullopt, false},
  };
  for (const Case& c : cases) {
    c.setUp();
    const DrawList list = DrawList::Build(host->SceneRoot());
    ASSERT_NE(ItemOf(list, free), nullptr) << c.what;
    EXPECT_FALSE(ItemOf(list, free)->clip.has_value()) << c.what;
    const DrawItem* item = ItemOf(list, picture);
    ASSERT_EQ(item != nullptr, c.drawn) << c.what;
    // A picture that is not drawn has no clip to compare.
    if (item == nullptr) continue;
    ASSERT_EQ(item->clip.has_value(), c.clip.has_value()) << c.what;
    if (c.clip) {
      EXPECT_FLOAT_EQ(item->clip->x, c.clip->x) << c.what;
      EXPECT_FLOAT_EQ(item->clip->y, c.clip->y) << c.what;
      EXPECT_FLOAT_EQ(item->clip->width, c.clip->width) << c.what;
      EXPECT_FLOAT_EQ(item->clip->height, c.clip->height) << c.what;
    }
  }
}

TEST(DrawListTest, CornersFollowRotationAndScaleAboutThePivot) {
  TestHost host;
  Node* canvas = AddCanvas(*host, "UI");
  Node* box = AddImage(canvas, "Box", {0, 0, 200, 100});
  RectTransform* rect = RectTransform::Of(box);
  // The pivot in the middle makes the centre the fixed point, so the corners lie 100 and 50 away
  // from (500, 500) before turning.
  rect->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 500}, {200, 100});  // centre at (500, 500)

  struct Case {
    float degrees;
    float scale;
    // The names belong to the unrotated box and turn with it. At 90 degrees the bottom-left offset
    // (-100, -50) becomes (50, -100), so that corner lands on (550, 400), to the lower right of
    // the centre.
    std::array<Vector2, 4> corners;  // bottom-left, top-left, top-right, bottom-right
  };
  const std::vector<Case> cases = {
      {0, 1, {{{400, 450}, {400, 550}, {600, 550}, {600, 450}}}},
      {90, 1, {{{550, 400}, {450, 400}, {450, 600}, {550, 600}}}},
      {180, 0.5f, {{{550, 525}, {550, 475}, {450, 475}, {450, 525}}}},
  };
  for (const Case& c : cases) {
    // Angle and scale are set outright for each row, so nothing adds up between rows.
    rect->SetLocalEulerAngles({0, 0, c.degrees});
    rect->SetLocalScale({c.scale, c.scale, 1});
    const DrawList list = DrawList::Build(host->SceneRoot());
    ASSERT_EQ(list.Size(), 1u);
    // The size stays that of the rectangle itself; scale and rotation show only in the corners.
    EXPECT_EQ(list[0].size, (Vector2{200, 100})) << c.degrees;
    for (std::size_t i = 0; i < 4; ++i) {
      // Turning brings in rounding, so the corners are compared with a small tolerance.
      EXPECT_NEAR(list[0].corners[i].x, c.corners[i].x, 1e-3) << c.degrees << " corner " << i;
      EXPECT_NEAR(list[0].corners[i].y, c.corners[i].y, 1e-3) << c.degrees << " corner " << i;
    }
  }
}

}  // namespace
