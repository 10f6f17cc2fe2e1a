#pragma once

#include "engine/event.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "engine/task.h"
#include "engine/singleton_behaviour.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine::UI {
class InputField;
class RectTransform;
}  // namespace Engine::UI
namespace Fenra::UI {
class UIElement;
namespace Base {
class Button;
}
}  // namespace Fenra::UI

namespace Fenra {

class ReportWordButton;

// The answer report form of a Main question: one row per answer (each opening to seven reason
// toggles), a free-text comment, and submit and close. Submitting keeps the report on the device
// (Platform::ReportLog: the level, the language, the answers with their reasons and the comment)
// and hands back to the rating widget; nothing is sent anywhere. It puts nothing on the back-key
// stack. One instance, registered when created.
class LikeCanvas final : public SingletonBehaviour<LikeCanvas, SingleInstanceRule::FirstWins> {
 public:
  LikeCanvas();
  static LikeCanvas* Instance() { return instance; }

  // The height of a closed row with its spacing, the scroll step of one row.
  static constexpr float kRowStep = 110;
  // The free text counts for the submit button from this many UTF-16 units on.
  static constexpr int kMinTextUnits = 6;

  // Prefab set-up.
  Engine::WeakRef<UI::UIElement> uiElement;
  Engine::WeakRef<Engine::UI::RectTransform> content;
  std::vector<Engine::WeakRef<ReportWordButton>> reportWords;
  Engine::WeakRef<UI::Base::Button> submitButton;
  Engine::WeakRef<Engine::UI::InputField> reportInputField;

  // Set by the rating widget.
  std::function<void()> onSubmit;
  std::function<void()> onCancel;
  // The level whose answers are shown, written into the report.
  int levelIndex = 0;
  bool hasSelected = false;

  // Fills the form with the answers (as many as there are rows) and opens it; returns at once.
  void Show(std::vector<std::string> answers);
  void OnSelectWord(ReportWordButton* row);
  // Submit is Active with a reported row or a free text of more than five UTF-16 units.
  void OnWordReportChange();
  void OnSelectYourAnswers();
  void OnClickYes();
  // Shows or hides the objects of every button under the form, inactive ones included.
  void ActiveButtons(bool value);
  void OnClickReportClose();
  void OnClickReportSubmit();

  // Sets the free-text field; its every change counts for the submit button.
  void BindReportInputField(Engine::UI::InputField* field);

  // Lays the shown rows out from the top of the content, each below the one before.
  void LayoutRows();
  // The report the form holds now.
  bool HasAnyReport() const;

  // The number of UTF-16 units of a UTF-8 text.
  static int Utf16Length(const std::string& utf8);

 private:
  void ScrollTo(float y);
  Engine::Task<void> CloseThen(bool submitted);
  void KeepReport() const;

  Engine::Tweening::Tween scroll_;
  Engine::Subscription fieldChange_;
};

}  // namespace Fenra
