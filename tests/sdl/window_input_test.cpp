/*
 * Pushes made-up SDL events into the queue, lets the window pump them into a host, and checks what
 * the UI nodes, the engine's input and the host get to hear. Recorder components on the nodes
 * write down pointer events and focus and pause notices as short strings, so a test can compare a
 * whole sequence at once. Events take effect only when PumpEvents runs, and key presses become
 * visible to the game only with the host's next frame. The text field tests build on the same
 * scene and also watch SDL's own text input state.
 */
#include "engine/component.h"
#include "engine/input.h"
#include "engine/sdl/window.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/text.h"
#include "tests/sdl/window_test_scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Engine::Node;
using Engine::Vector2;

// Records the clicks, presses and releases that reach its node, and focus and pause notices.
class PointerRecorder final : public Engine::Component,
                              public Engine::UI::IPointerClickHandler,
                              public Engine::UI::IPointerDownHandler,
                              public Engine::UI::IPointerUpHandler {
 public:
  // The log belongs to the caller and is shared: recorders on several nodes write to one list,
  // which keeps the order of events between nodes. It must still exist whenever an event or notice
  // arrives.
  explicit PointerRecorder(std::vector<std::string>& log) : log_(log) {}
  void HandlePointerClick(const Engine::UI::PointerEventData& data) override { Add("click", data); }
  void HandlePointerDown(const Engine::UI::PointerEventData& data) override { Add("down", data); }
  void HandlePointerUp(const Engine::UI::PointerEventData& data) override { Add("up", data); }

  // Where the last pointer event was, in canvas units.
  Vector2 lastPosition;

 protected:
  void OnApplicationFocus(bool hasFocus) override { log_.push_back(hasFocus ? "focus on" : "focus off"); }
  void OnApplicationPause(bool paused) override { log_.push_back(paused ? "pause on" : "pause off"); }

 private:
  void Add(const char* what, const Engine::UI::PointerEventData& data) {
    // Gives entries such as "down Left", so one list tells both what happened and where.
    log_.push_back(std::string(what) + " " + GetNode()->Name());
    lastPosition = data.position;
  }

  std::vector<std::string>& log_;
};

class WindowInputTest : public WindowTestScene::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // Left and Right buttons side by side in the lower half of the canvas.
    left_ = AddImage(canvas_, "Left", {100, 200, 400, 400}, {1, 0, 0, 1})->GetNode();
    right_ = AddImage(canvas_, "Right", {580, 200, 400, 400}, {0, 0, 1, 1})->GetNode();
    left_->AddComponent<PointerRecorder>(log_);
    right_->AddComponent<PointerRecorder>(log_);
    window_.Render(*host_);
    // Opening a window makes SDL queue events of its own. They are dropped so that the first pump
    // of a test sees what the test pushed.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // Asked for each time and not stored, as closing and reopening the window may give it a
  // different id.
  Uint32 WindowId() const { return SDL_GetWindowID(window_.NativeWindow()); }

  // Window pixels (the output is as big as the window here) of a canvas point.
  SDL_Point Pixel(Vector2 canvas) const {
    const SDL_FPoint p = window_.Mapping().CanvasToWindow(canvas);
    // Cuts to whole pixels, as SDL's mouse events carry integers. At half scale this can lose up
    // to two canvas units.
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }

  // Coordinates go in as window pixels, so the window has to map them back to the canvas itself.
  // Passing SDL_TOUCH_MOUSEID as which marks the event as one that SDL derived from a touch.
  void PushMouseButton(Uint32 type, Vector2 canvas, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = WindowId();
    event.button.which = which;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = Pixel(canvas).x;
    event.button.y = Pixel(canvas).y;
    // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a negative
    // number on error, so anything but 1 fails the test.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  void PushFinger(Uint32 type, SDL_FingerID finger, Vector2 canvas) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    // SDL gives finger positions as a fraction of the window, not in pixels: canvas x 780 is pixel
    // 420, sent as 420 / 600 = 0.7.
    event.tfinger.x = static_cast<float>(Pixel(canvas).x) / static_cast<float>(kWidth);
    event.tfinger.y = static_cast<float>(Pixel(canvas).y) / static_cast<float>(kHeight);
    event.tfinger.windowID = WindowId();
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  void PushKey(SDL_Keycode key, Uint8 repeat) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = WindowId();
    event.key.state = SDL_PRESSED;
    // Not zero stands for the repeats SDL sends while a key is held down.
    event.key.repeat = repeat;
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  void PushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = WindowId();
    // The event holds its text in a small fixed array. The copy is cut to fit and always ends in a
    // zero, so pushed texts should stay short.
    SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  void Click(Vector2 canvas) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, canvas);
    PushMouseButton(SDL_MOUSEBUTTONUP, canvas);
  }
  void PushWindowEvent(Uint8 what) { PushWindowEvent(what, WindowId()); }
  void PushWindowEvent(Uint8 what, Uint32 windowId) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  Node* left_ = nullptr;
  Node* right_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(WindowInputTest, MouseAndTouchReachTheNodeUnderThePointer) {
  struct Case {
    const char* what;
    std::function<void()> push;
    std::vector<std::string> heard;
  };
  const Vector2 onLeft{300, 400};
  const Vector2 onRight{780, 400};
  // A click needs press and release on the same node. When the pointer is let go over Right after
  // a press on Left, Left still hears the release that belongs to its press, Right hears nothing,
  // and no click follows.
  const std::vector<Case> cases = {
      {"left click on Right", [&] { PushMouseButton(SDL_MOUSEBUTTONDOWN, onRight); PushMouseButton(SDL_MOUSEBUTTONUP, onRight); },
       {"down Right", "up Right", "click Right"}},
      {"left click on Left", [&] { PushMouseButton(SDL_MOUSEBUTTONDOWN, onLeft); PushMouseButton(SDL_MOUSEBUTTONUP, onLeft); },
       {"down Left", "up Left", "click Left"}},
      {"press on Left, release on Right", [&] { PushMouseButton(SDL_MOUSEBUTTONDOWN, onLeft); PushMouseButton(SDL_MOUSEBUTTONUP, onRight); },
       {"down Left", "up Left"}},
      {"right button", [&] { PushMouseButton(SDL_MOUSEBUTTONDOWN, onLeft, SDL_BUTTON_RIGHT); PushMouseButton(SDL_MOUSEBUTTONUP, onLeft, SDL_BUTTON_RIGHT); },
       {}},
      {"mouse made up from a touch", [&] { PushMouseButton(SDL_MOUSEBUTTONDOWN, onLeft, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
                                            // SDL can send mouse events along with the finger
                                            // events of a touch. Acting on both would turn one tap
                                            // into two clicks.
                                            PushMouseButton(SDL_MOUSEBUTTONUP, onLeft, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID); },
       {}},
      {"click between the buttons", [&] { PushMouseButton(SDL_MOUSEBUTTONDOWN, {540, 400}); PushMouseButton(SDL_MOUSEBUTTONUP, {540, 400}); },
       {}},
      {"finger tap on Right", [&] { PushFinger(SDL_FINGERDOWN, 7, onRight); PushFinger(SDL_FINGERUP, 7, onRight); },
       {"down Right", "up Right", "click Right"}},
      {"a second finger is ignored", [&] { PushFinger(SDL_FINGERDOWN, 7, onLeft); PushFinger(SDL_FINGERDOWN, 8, onRight);
                                            // Finger 8 comes and goes while finger 7 is still
                                            // down. It must neither press Right nor end the press
                                            // on Left.
                                            PushFinger(SDL_FINGERUP, 8, onRight); PushFinger(SDL_FINGERUP, 7, onLeft); },
       {"down Left", "up Left", "click Left"}},
  };
  for (const Case& c : cases) {
    // The recorders share one log for the whole test, so each case starts from an empty one.
    log_.clear();
    c.push();
    window_.PumpEvents(*host_);
    EXPECT_EQ(log_, c.heard) << c.what;
    // No case may leave a press open, or the next one would start with the pointer already down.
    EXPECT_FALSE(host_->Events().PointerIsDown()) << c.what;
  }
  // The handler hears the canvas point the pointer was at (within a pixel's size).
  PushMouseButton(SDL_MOUSEBUTTONDOWN, onRight);
  PushMouseButton(SDL_MOUSEBUTTONUP, onRight);
  window_.PumpEvents(*host_);
  const auto* recorder = right_->GetComponent<PointerRecorder>();
  // One pixel is two canvas units at half scale, so 2.5 allows for a loss of one pixel.
  EXPECT_NEAR(recorder->lastPosition.x, onRight.x, 2.5f);
  EXPECT_NEAR(recorder->lastPosition.y, onRight.y, 2.5f);
}

TEST_F(WindowInputTest, EscapeIsTheBackKeyForTheNextFrameAndRepeatsAreIgnored) {
  // A repeat of Escape and a first press of another key: neither may count as the back key.
  PushKey(SDLK_ESCAPE, 1);
  PushKey(SDLK_a, 0);
  window_.PumpEvents(*host_);
  host_.Frame();
  EXPECT_FALSE(Engine::Input::GetKeyDown(Engine::Key::Escape));

  PushKey(SDLK_ESCAPE, 0);
  window_.PumpEvents(*host_);
  // The pump only hands the key over. It counts as pressed for exactly one frame, the next one,
  // and is gone in the frame after that.
  EXPECT_FALSE(Engine::Input::GetKeyDown(Engine::Key::Escape));
  host_.Frame();
  EXPECT_TRUE(Engine::Input::GetKeyDown(Engine::Key::Escape));
  host_.Frame();
  EXPECT_FALSE(Engine::Input::GetKeyDown(Engine::Key::Escape));
}

TEST_F(WindowInputTest, QuitCloseAndFocusReachTheHost) {
  struct Case {
    const char* what;
    std::function<void()> push;
    bool quit;
    std::vector<std::string> heard;  // one recorder per button hears each focus notice
  };
  const std::vector<Case> cases = {
      {"focus lost", [&] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, false, {"focus off", "focus off"}},
      {"focus gained", [&] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }, false, {"focus on", "focus on"}},
      {"window closed", [&] { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }, true, {}},
      {"quit", [&] { SDL_Event quit{}; quit.type = SDL_QUIT; SDL_PushEvent(&quit); }, true, {}},
  };
  for (const Case& c : cases) {
    // A new host for each case, since a quit request or a notice from an earlier case would
    // otherwise carry over. The window stays the same; it delivers to whichever host is passed to
    // PumpEvents.
    TestSupport::TestHost host;
    std::vector<std::string> heard;
    Node* ui = host->CreateNode("UI");
    ui->AddComponent<PointerRecorder>(heard);
    // A second recorder, on a child node, shows that notices reach nodes further down the tree.
    // Both write the same string, so the lists hold it twice.
    ui->AddChild("Other")->AddComponent<PointerRecorder>(heard);
    host.Frame();
    c.push();
    // Closing only asks the host to quit. The window itself stays open, and the next case goes on
    // using it.
    window_.PumpEvents(*host);
    EXPECT_EQ(host->QuitRequested(), c.quit) << c.what;
    EXPECT_EQ(heard, c.heard) << c.what;
  }
}

TEST_F(WindowInputTest, MinimisingOrHidingPausesAndRestoringOrShowingResumesOncePerChange) {
  // Steps in order: the window's state carries from one to the next.
  struct Step {
    const char* what;
    std::vector<Uint8> events;
    std::vector<std::string> heard;
  };
  // The expected notices fit a single paused flag: minimised or hidden sets it, restored or shown
  // clears it, and only a change is passed on. After minimised and then hidden, restored alone
  // resumes and the later shown is silent. Focus is reported separately and does not affect the
  // pause.
  const std::vector<Step> steps = {
      {"shown at the start", {SDL_WINDOWEVENT_SHOWN}, {}},
      {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, {"pause on"}},
      {"hidden while minimised", {SDL_WINDOWEVENT_HIDDEN}, {}},
      {"restored", {SDL_WINDOWEVENT_RESTORED}, {"pause off"}},
      {"shown after the restore", {SDL_WINDOWEVENT_SHOWN}, {}},
      {"focus lost, hidden and minimised", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED},
       {"focus off", "pause on"}},
      {"shown, restored and focus gained", {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED},
       {"pause off", "focus on"}},
      {"restored from maximised", {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED}, {}},
      {"hidden", {SDL_WINDOWEVENT_HIDDEN}, {"pause on"}},
      {"shown", {SDL_WINDOWEVENT_SHOWN}, {"pause off"}},
  };
  TestSupport::TestHost host;
  std::vector<std::string> heard;
  host->CreateNode("UI")->AddComponent<PointerRecorder>(heard);
  host.Frame();
  for (const Step& step : steps) {
    heard.clear();
    // All events of a step are queued before one pump, so hidden and minimised arriving together
    // must still give a single "pause on".
    for (Uint8 event : step.events) PushWindowEvent(event);
    window_.PumpEvents(*host);
    EXPECT_EQ(heard, step.heard) << step.what;
  }

  // Another window's minimise is not this window's.
  heard.clear();
  // An id that is not this window's, as if the event came from a second window.
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED, WindowId() + 1);
  window_.PumpEvents(*host);
  EXPECT_EQ(heard, std::vector<std::string>{});

  // A window closed while minimised opens again unpaused: its first show is no resume.
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  window_.PumpEvents(*host);
  // Closed while paused: the flag must not survive into the next Open.
  window_.Close();
  const auto error = window_.Open(Options());
  ASSERT_FALSE(error.has_value()) << *error;
  // Drops what reopening queued, so that the pushed event is the first show the window hears of.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  heard.clear();
  PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
  window_.PumpEvents(*host);
  // If the old pause were still remembered, the show would report "pause off" here.
  EXPECT_EQ(heard, std::vector<std::string>{});
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // Shows that the reopened window still follows its events, so the silence above was not from
  // ignoring them.
  window_.PumpEvents(*host);
  EXPECT_EQ(heard, std::vector<std::string>{"pause on"});
}

TEST_F(WindowInputTest, AResizeRefitsTheCanvasForDrawingAndPointing) {
  SDL_SetWindowSize(window_.NativeWindow(), 1920, 1080);
  // The pump alone refits the mapping; no Render is called in this test after the resize.
  window_.PumpEvents(*host_);
  ASSERT_EQ(window_.Mapping().OutputWidth(), 1920);
  EXPECT_FLOAT_EQ(window_.Mapping().Scale(), 1080.0f / 1920.0f);
  const auto frame = window_.CaptureFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->w, 1920);
  log_.clear();
  // Canvas (300, 400) is now window pixel 656.25 + 300 * 0.5625 = 825 by (1920 - 400) * 0.5625 =
  // 855. Under the old mapping x 825 would be canvas x 1590, off the canvas, so Left hears the
  // click only if pointing uses the new fit.
  PushMouseButton(SDL_MOUSEBUTTONDOWN, {300, 400});
  PushMouseButton(SDL_MOUSEBUTTONUP, {300, 400});
  window_.PumpEvents(*host_);
  EXPECT_EQ(log_, (std::vector<std::string>{"down Left", "up Left", "click Left"}));
}

// A text field above the buttons: UI/Field, with its label UI/Field/Label.
class WindowTextFieldTest : public WindowInputTest {
 protected:
  void SetUp() override {
    WindowInputTest::SetUp();
    Node* node = AddImage(canvas_, "Field", {100, 1200, 880, 160}, {1, 1, 1, 1})->GetNode();
    field_ = node->AddComponent<Engine::UI::InputField>();
    auto* label = node->AddChild("Label")->AddComponent<Engine::UI::Text>();
    // Anchors from 0 to 1 with no extra size make the label fill the field.
    Engine::UI::RectTransform::Of(label->GetNode())->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    field_->SetTextComponent(label);
    // Collects the text each ended edit reports. The subscription is kept in a member so that it
    // lasts for the whole test.
    ended_ = field_->OnEndEdit().Subscribe([this](const std::string& text) { ends_.push_back(text); });
    window_.Render(*host_);
  }
  // Asks SDL itself, so the tests see whether the window really switched text input and not just
  // which field has the focus.
  bool TextInputOn() const { return SDL_IsTextInputActive() == SDL_TRUE; }

  // The middle of the field: 100 + 880 / 2 and 1200 + 160 / 2.
  const Vector2 onField_{540, 1280};
  Engine::UI::InputField* field_ = nullptr;
  std::vector<std::string> ends_;
  Engine::Subscription ended_;
};

TEST_F(WindowTextFieldTest, TextInputRunsWhileAFieldIsFocusedAndTheTypingReachesIt) {
  // SDL may already have text input on when video starts, so the test first checks that it is off
  // while no field has the focus.
  window_.PumpEvents(*host_);
  EXPECT_FALSE(TextInputOn()) << "no field is focused at the start";

  Click(onField_);
  window_.PumpEvents(*host_);
  ASSERT_EQ(Engine::UI::InputField::Focused(), field_);
  // One pump is enough: the click focuses the field and text input follows before PumpEvents
  // returns.
  EXPECT_TRUE(TextInputOn());

  // The text grows to "Zoë ", the first Backspace takes the space, the second the whole ë although
  // it is two bytes in UTF-8, and the last text makes it "Zoé".
  PushText("Zo");
  PushText("ë ");
  PushKey(SDLK_BACKSPACE, 0);
  PushKey(SDLK_BACKSPACE, 1);  // a held Backspace keeps deleting
  PushText("é");
  window_.PumpEvents(*host_);
  EXPECT_EQ(field_->Text(), "Zoé");
  EXPECT_EQ(field_->TextComponent()->GetText(), "Zoé");

  PushKey(SDLK_RETURN, 0);
  window_.PumpEvents(*host_);
  EXPECT_EQ(ends_, std::vector<std::string>{"Zoé"});
  EXPECT_EQ(Engine::UI::InputField::Focused(), nullptr);
  EXPECT_FALSE(TextInputOn()) << "Enter ended the edit";

  // A press elsewhere ends the edit as well; the button under it hears its click.
  Click(onField_);
  window_.PumpEvents(*host_);
  EXPECT_TRUE(TextInputOn());
  log_.clear();
  Click({300, 400});
  window_.PumpEvents(*host_);
  EXPECT_FALSE(TextInputOn());
  // The second edit changed nothing, yet its end is reported too, with the same text.
  EXPECT_EQ(ends_, (std::vector<std::string>{"Zoé", "Zoé"}));
  EXPECT_EQ(log_, (std::vector<std::string>{"down Left", "up Left", "click Left"}));

  // A field focused by the game turns text input on at the next pump; one that goes away, off.
  ASSERT_TRUE(field_->ActivateInputField());
  // The game set the focus outside the event loop, so SDL's state catches up only here.
  window_.PumpEvents(*host_);
  EXPECT_TRUE(TextInputOn());
  field_->GetNode()->SetActive(false);
  window_.PumpEvents(*host_);
  EXPECT_FALSE(TextInputOn());
}

TEST_F(WindowTextFieldTest, EscapeStaysTheBackKeyWhileTheLetterKeysOfTheGameWaitForTheField) {
  struct Case {
    const char* what;
    bool focused;
    SDL_Keycode key;
    bool escape;
    bool y;
  };
  const std::vector<Case> cases = {
      {"Escape, no field", false, SDLK_ESCAPE, true, false},
      {"Escape, field focused", true, SDLK_ESCAPE, true, false},
      {"Y, no field", false, SDLK_y, false, true},
      {"Y, field focused", true, SDLK_y, false, false},
  };
  for (const Case& c : cases) {
    // The focus carries over from one case to the next, so each case sets it to what it needs,
    // either way.
    if (c.focused) {
      ASSERT_TRUE(field_->ActivateInputField()) << c.what;
    } else {
      field_->DeactivateInputField();
    }
    // Lets the window take in the new focus before the key arrives.
    window_.PumpEvents(*host_);
    PushKey(c.key, 0);
    window_.PumpEvents(*host_);
    host_.Frame();
    EXPECT_EQ(Engine::Input::GetKeyDown(Engine::Key::Escape), c.escape) << c.what;
    EXPECT_EQ(Engine::Input::GetKeyDown(Engine::Key::Y), c.y) << c.what;
    // Escape in particular leaves the field focused: it reaches the game as the back key without
    // ending the edit.
    EXPECT_EQ(Engine::UI::InputField::Focused() == field_, c.focused) << c.what << ": the key does not end the edit";
    // One more frame lets the key press pass, so that it cannot be counted in the next case.
    host_.Frame();
  }
  EXPECT_EQ(field_->Text(), "") << "key presses alone type nothing: the text comes from text input";
}

}  // namespace
