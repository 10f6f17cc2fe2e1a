#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "game/ui/events/listener_list.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Node;
namespace UI {
class Text;
}
}  // namespace Engine
namespace Fenra::UI::Base {
class Button;
class Toggle;
}  // namespace Fenra::UI::Base

namespace Fenra {

// One reason of a report row: the authored label (translated when shown) and its toggle.
struct ReportCheckBox {
  std::string text;
  Engine::WeakRef<UI::Base::Toggle> toggle;
  // The toggle's label, where the translated text goes.
  Engine::WeakRef<Engine::UI::Text> label;
};

// What a row reports to a question's maintainer: the answer and four of its reasons.
struct ReportWordData {
  std::string answer;
  bool grammar = false;
  bool wrong = false;
  bool veryEasy = false;
  bool veryHard = false;
};

// One answer row of the answer report form. Closed it shows the answer and a mark telling whether
// anything is reported for it; opened (only one at a time, through the form) it also shows seven
// reason toggles. Its reason handlers are attached only while it is open, so only the open row's
// toggles change its flags.
class ReportWordButton : public Engine::Component {
 public:
  // The number of reasons, in the order of reportCheckBoxes and of ReasonNames.
  static constexpr int kReasonCount = 7;
  // The reasons as the report names them: offensive, grammar, wrong, unclear, very easy, very
  // hard, other.
  static const std::array<const char*, kReasonCount>& ReasonNames();
  static constexpr Engine::Vector2 kClosedSize{660, 100};
  static constexpr Engine::Vector2 kOpenSize{660, 740};
  static constexpr float kResizeSeconds = 0.1f;

  // Prefab set-up.
  Engine::WeakRef<Engine::UI::Text> text;
  std::vector<ReportCheckBox> reportCheckBoxes;
  Engine::WeakRef<UI::Base::Toggle> hasReportToggle;
  Engine::WeakRef<Engine::Node> onSelectObject;
  Engine::WeakRef<UI::Base::Button> showButton;

  std::string word;
  bool offensive = false;
  bool grammer = false;
  bool wrong = false;
  bool unclear = false;
  bool veryEasy = false;
  bool veryHard = false;
  bool other = false;
  // While the open or close tween runs; open and close requests are ignored meanwhile.
  bool playingAnimation = false;

  // Set by the form.
  std::function<void(ReportWordButton*)> onClick;
  std::function<void()> onChange;
  // Run at every step of the row's resize, so the form can lay its rows out again.
  std::function<void()> onResize;

  void Initialize(std::string newWord);
  void Select();
  void DeSelect();
  // The row's press: closes an open row, else asks the form to open it.
  void OnClick();
  void UpdateCheckBoxes();
  void UpdateHasReportToggle();

  void OnOffensiveValueChanged(bool value);
  void OnGrammerValueChanged(bool value);
  void OnWrongValueChanged(bool value);
  void OnUnclearValueChanged(bool value);
  void OnVeryEasyValueChanged(bool value);
  void OnVeryHatValueChanged(bool value);
  void OnOtherValueChanged(bool value);

  bool HaveReport() const;
  bool IsOpen() const;
  // The four reasons a maintainer reads, or nothing when none of them is set.
  std::optional<ReportWordData> GetReportWordData() const;
  // The names of the set reasons, in list order.
  std::vector<std::string> ReportedReasons() const;

 protected:
  void OnDestroy() override;

 private:
  // The flag of reason i.
  bool& Flag(int i);
  bool Flag(int i) const;
  void AttachHandlers();
  void DetachHandlers();
  void Resize(Engine::Vector2 size, std::function<void()> done);

  std::array<Fenra::UI::Events::ListenerId, kReasonCount> handlerIds_{};
  Engine::Tweening::Tween resize_;
};

}  // namespace Fenra
