#pragma once

#include "engine/object.h"

#include <array>
#include <functional>

namespace Engine {
class Host;
class Node;
}  // namespace Engine

namespace Platform {

// The simulated consent SDK's forms, drawn with the engine's own UI nodes: the window draws them,
// and a headless run has the same nodes, so a script can tap them and `dump` lists them.
// Everything hangs below one top-level node, kept across scene loads, whose canvas sorts above
// the game's canvases (and under the ad screen's):
//
//   ConsentForm                  the canvas (sorting order kSortingOrder)
//     Panel                      the consent form: a dark panel over the whole screen, taking every tap
//       Title, Message
//       AcceptButton             the player consents
//         Label                  "Accept"
//       CloseButton              the player closes the form without consenting
//         Label                  "Close"
//     PrivacyOptions             the privacy options form, with the same parts
//
// The screen creates its top-level node on the host it is given, and again should something have
// destroyed it; destroying the screen destroys the node. Main thread only.
class NodeConsentForm final {
 public:
  enum class Form { Consent, PrivacyOptions };
  enum class Answer { Accepted, Closed };

  static constexpr const char* kRootName = "ConsentForm";
  static constexpr const char* kConsentPanelName = "Panel";
  static constexpr const char* kPrivacyOptionsPanelName = "PrivacyOptions";
  static constexpr const char* kTitleName = "Title";
  static constexpr const char* kMessageName = "Message";
  static constexpr const char* kAcceptButtonName = "AcceptButton";
  static constexpr const char* kCloseButtonName = "CloseButton";
  static constexpr const char* kButtonLabelName = "Label";
  // Above every canvas the game builds, one under the ad screen.
  static constexpr int kSortingOrder = 32766;

  explicit NodeConsentForm(Engine::Host& host);
  ~NodeConsentForm();
  NodeConsentForm(const NodeConsentForm&) = delete;
  NodeConsentForm& operator=(const NodeConsentForm&) = delete;

  // Shows the form until the player answers it; the answer hides it, then calls `answered`.
  // False, and nothing shown, while that form shows already.
  bool Show(Form form, std::function<void(Answer)> answered);
  // Hides the form without an answer: its `answered` is dropped.
  void Hide(Form form);
  // The panel of a form that shows, or null.
  Engine::Node* FormNode(Form form) const;

 private:
  struct Shown {
    Engine::WeakRef<Engine::Node> node;
    std::function<void(Answer)> answered;
  };

  // The top-level node, made (again) when missing.
  Engine::Node* Root();
  void Answered(Form form, Answer answer);

  Engine::Host& host_;
  Engine::WeakRef<Engine::Node> root_;
  std::array<Shown, 2> shown_;
};

}  // namespace Platform
