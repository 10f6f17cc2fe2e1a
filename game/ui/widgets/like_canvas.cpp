/*
 * Drives a form in which a player reports problems with answers: Show fills the rows, wires their
 * callbacks and opens the form, and later presses and edits arrive through those callbacks. A
 * pressed row is selected and scrolled to, a resized one makes LayoutRows restack the list, and a
 * changed reason or comment sets the submit button's state again. Submitting stores the report
 * before the form hides, and CloseThen calls the owner back once it is hidden.
 */
#include "game/ui/widgets/like_canvas.h"

#include "engine/node.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "game/core/prefs_helper.h"
#include "game/core/sound_manager.h"
#include "game/ui/animation/tween_target.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/ui_element.h"
#include "game/ui/widgets/report_word_button.h"
#include "game/util/guard.h"
#include "platform/report_log.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Fenra {

namespace {

using Engine::UI::RectTransform;

// The scroll of the content: its wait and its length (seconds), and where the answers' area is.
constexpr float kScrollDelaySeconds = 0.1f;
constexpr float kScrollSeconds = 0.2f;
constexpr float kAnswersAreaY = 400;
// The gap between two rows.
constexpr float kRowGap = LikeCanvas::kRowStep - ReportWordButton::kClosedSize.y;

// Show switches off the rows without an answer but does not reset them, so a row counts only while
// its own node is active.
bool Shown(const ReportWordButton* row) { return row != nullptr && row->GetNode()->ActiveSelf(); }

}  // namespace

LikeCanvas::LikeCanvas() { RegisterNow(); }

// Counts lead bytes, so a character adds one unit, or two when it lies beyond U+FFFF: an "é" (two
// bytes) gives 1, an emoji of four bytes gives 2. A stray continuation byte adds nothing.
int LikeCanvas::Utf16Length(const std::string& utf8) {
  int units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<std::uint8_t>(c);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    units += byte >= 0xF0 ? 2 : 1;        // four-byte sequences need a surrogate pair
  }
  return units;
}

// Replacing fieldChange_ first drops the subscription to the previous field, so an old field
// cannot drive this form. Null leaves the form without a comment field.
void LikeCanvas::BindReportInputField(Engine::UI::InputField* field) {
  reportInputField = field;
  fieldChange_ = Engine::Subscription();
  if (field == nullptr) return;
  const Engine::WeakRef<LikeCanvas> form(this);
  fieldChange_ = field->OnValueChanged().Subscribe([form](const std::string&) {
    if (LikeCanvas* target = form.Get()) target->OnWordReportChange();
  });
}

void LikeCanvas::Show(std::vector<std::string> answers) {
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) return Guard::Fail("LikeCanvas.Show", "the form element is missing");
  // A scroll still running from the last opening would pull the content away from the reset
  // position.
  scroll_.Kill();
  if (RectTransform* rect = content.Get()) rect->SetAnchoredPosition({0, 0});
  hasSelected = false;
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_Appear_Generic);
  ActiveButtons(true);
  if (UI::Base::Button* submit = submitButton.Get()) {
    submit->StartTask(submit->SetState(Enums::UI::State::Passive, false));
  }
  if (Engine::UI::InputField* field = reportInputField.Get()) field->SetText("");
  const Engine::WeakRef<LikeCanvas> form(this);
  for (std::size_t i = 0; i < reportWords.size(); ++i) {
    ReportWordButton* row = reportWords[i].Get();
    if (row == nullptr) continue;
    // With nine rows and four answers, the rows at index 4 to 8 are switched off; answers beyond
    // the last row are dropped.
    if (i >= answers.size()) {
      row->GetNode()->SetActive(false);
      continue;
    }
    row->GetNode()->SetActive(true);
    row->Initialize(answers[i]);
    row->onClick = [form](ReportWordButton* pressed) {
      if (LikeCanvas* target = form.Get()) target->OnSelectWord(pressed);
    };
    row->onChange = [form] {
      if (LikeCanvas* target = form.Get()) target->OnWordReportChange();
    };
    row->onResize = [form] {
      if (LikeCanvas* target = form.Get()) target->LayoutRows();
    };
    row->DeSelect();
  }
  // Needs the final active state of the rows, as LayoutRows leaves no room for inactive ones.
  LayoutRows();
  StartTask(element->Show());
}

// Each shown row takes its present height plus the gap, so a closed row advances by 110 and an
// open one pushes those below it further down. Three closed rows end at 330, which becomes the
// content height, the last gap included.
void LikeCanvas::LayoutRows() {
  float top = 0;
  for (const auto& entry : reportWords) {
    ReportWordButton* row = entry.Get();
    if (!Shown(row)) continue;
    RectTransform* rect = RectTransform::Of(row->GetNode());
    rect->SetAnchoredPosition({0, -top});
    top += rect->SizeDelta().y + kRowGap;
  }
  if (RectTransform* rect = content.Get()) rect->SetSizeDelta({rect->SizeDelta().x, top});
}

void LikeCanvas::ScrollTo(float y) {
  namespace TweenTarget = UI::Animation::TweenTarget;
  if (!content) return;
  scroll_.Kill();
  scroll_ = Engine::Tweening::To(TweenTarget::Getter(content, &RectTransform::AnchoredPosition),
                                 TweenTarget::Setter(content, &RectTransform::SetAnchoredPosition),
                                 Engine::Vector2{0, y}, kScrollSeconds);
  scroll_.SetDelay(kScrollDelaySeconds).SetUpdate(true).SetLink(content.Get());
}

void LikeCanvas::OnSelectWord(ReportWordButton* row) {
  if (row == nullptr) return;
  int position = -1;
  for (std::size_t i = 0; i < reportWords.size(); ++i) {
    ReportWordButton* other = reportWords[i].Get();
    if (other == row) {
      position = static_cast<int>(i);
    } else if (other != nullptr) {
      other->DeSelect();
    }
  }
  row->Select();
  // The row's top is taken as its index times 110, as the rows above it were just deselected:
  // index 3 scrolls to 330. A row outside the list leaves position at -1, which the clamp turns
  // into 0.
  ScrollTo(std::max(0.0f, kRowStep * static_cast<float>(position)));
}

bool LikeCanvas::HasAnyReport() const {
  return std::any_of(reportWords.begin(), reportWords.end(), [](const Engine::WeakRef<ReportWordButton>& entry) {
    const ReportWordButton* row = entry.Get();
    return Shown(row) && row->HaveReport();
  });
}

void LikeCanvas::OnWordReportChange() {
  UI::Base::Button* submit = submitButton.Get();
  if (submit == nullptr) return;
  const Engine::UI::InputField* field = reportInputField.Get();
  const bool longText = field != nullptr && Utf16Length(field->Text()) >= kMinTextUnits;
  const bool active = HasAnyReport() || longText;
  submit->StartTask(submit->SetState(active ? Enums::UI::State::Active : Enums::UI::State::Passive, false));
}

void LikeCanvas::OnSelectYourAnswers() {
  for (const auto& entry : reportWords) {
    if (ReportWordButton* row = entry.Get()) row->DeSelect();
  }
  ScrollTo(kAnswersAreaY);
}

void LikeCanvas::OnClickYes() {
  if (hasSelected) return;
  hasSelected = true;
  ActiveButtons(false);
}

void LikeCanvas::ActiveButtons(bool value) {
  const UI::UIElement* element = uiElement.Get();
  if (element == nullptr) return;
  // Inactive buttons must be found too, or those hidden by an earlier call could not be brought
  // back.
  for (UI::Base::Button* button : element->GetNode()->GetComponentsInChildren<UI::Base::Button>(true)) {
    button->GetNode()->SetActive(value);
  }
}

void LikeCanvas::OnClickReportClose() {
  hasSelected = false;
  ActiveButtons(true);
  StartTask(CloseThen(false));
}

void LikeCanvas::OnClickReportSubmit() {
  KeepReport();
  StartTask(CloseThen(true));
}

// A comment of any length is kept here; the six-unit minimum applies to the submit button's state.
void LikeCanvas::KeepReport() const {
  Platform::QuestionReport report;
  report.levelIndex = levelIndex;
  report.language = PrefsHelper::SelectedLanguage();
  for (const auto& entry : reportWords) {
    const ReportWordButton* row = entry.Get();
    if (!Shown(row) || !row->HaveReport()) continue;
    report.answers.push_back({row->word, row->ReportedReasons()});
  }
  if (const Engine::UI::InputField* field = reportInputField.Get()) report.text = field->Text();
  if (report.answers.empty() && report.text.empty()) return;
  Platform::ReportLog* log = Platform::ReportLog::Current();
  if (log == nullptr) return Guard::Warn("LikeCanvas.OnClickReportSubmit", "no report log is installed");
  log->Append(report);
}

Engine::Task<void> LikeCanvas::CloseThen(bool submitted) {
  if (UI::UIElement* element = uiElement.Get()) {
    Engine::Task<void> hidden = element->Hide();
    co_await hidden;
  }
  const std::function<void()>& done = submitted ? onSubmit : onCancel;
  if (done) {
    // The callback may replace or clear onSubmit or onCancel while it runs; the copy keeps the
    // running function alive.
    const std::function<void()> call = done;
    call();
  }
}

}  // namespace Fenra
