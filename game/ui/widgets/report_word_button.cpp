/*
 * Keeps the seven report flags of one answer row in step with its toggles and tweens the row
 * between its closed and open size. The flags hold the state: UpdateCheckBoxes copies them to the
 * toggles, and while the row is open the attached handlers copy toggle changes back. Flags, names,
 * handlers and check boxes are matched by index alone, so a change of order has to be made in all
 * four. Each change ends in UpdateHasReportToggle, which redraws the mark and tells the form.
 */
#include "game/ui/widgets/report_word_button.h"

#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/localization_manager.h"
#include "game/ui/animation/tween_target.h"
#include "game/ui/base/toggle.h"

#include <algorithm>
#include <utility>

namespace Fenra {

namespace {

using Engine::UI::RectTransform;

}  // namespace

const std::array<const char*, ReportWordButton::kReasonCount>& ReportWordButton::ReasonNames() {
  static const std::array<const char*, kReasonCount> names{"offensive", "grammar",  "wrong", "unclear",
                                                           "veryEasy",  "veryHard", "other"};
  return names;
}

// The one place that ties an index to a flag. The index is not checked and must be from 0 to
// kReasonCount - 1.
bool& ReportWordButton::Flag(int i) {
  bool* flags[kReasonCount] = {&offensive, &grammer, &wrong, &unclear, &veryEasy, &veryHard, &other};
  return *flags[i];
}

// Casts const away only to share the lookup above; the flag is returned by value, so a caller
// cannot change the row through it.
bool ReportWordButton::Flag(int i) const { return const_cast<ReportWordButton*>(this)->Flag(i); }

void ReportWordButton::Initialize(std::string newWord) {
  // Comes first, so that resetting the toggles below does not reach handlers left from the row's
  // previous use.
  DetachHandlers();
  const LocalizationManager* texts = LocalizationManager::Instance();
  for (const ReportCheckBox& box : reportCheckBoxes) {
    if (Engine::UI::Text* label = box.label.Get()) {
      label->SetText(texts != nullptr ? texts->GetTranslatedText(box.text) : box.text);
    }
  }
  if (Engine::UI::Text* label = text.Get()) label->SetText(newWord);
  word = std::move(newWord);
  for (int i = 0; i < kReasonCount; ++i) Flag(i) = false;
  if (UI::Base::Toggle* mark = hasReportToggle.Get()) mark->SetIsOn(false);
  // A resize of the row's previous use ends here, where it stands.
  resize_.Kill();
  // Otherwise cleared only when a resize completes; left set after the kill, it would make Select
  // and DeSelect return early from then on.
  playingAnimation = false;
  UpdateCheckBoxes();
}

void ReportWordButton::UpdateCheckBoxes() {
  // A row set up with fewer boxes than reasons uses those it has; boxes beyond the seventh are
  // ignored.
  const int count = std::min<int>(kReasonCount, static_cast<int>(reportCheckBoxes.size()));
  for (int i = 0; i < count; ++i) {
    if (UI::Base::Toggle* toggle = reportCheckBoxes[static_cast<std::size_t>(i)].toggle.Get()) toggle->SetIsOn(Flag(i));
  }
  UpdateHasReportToggle();
}

void ReportWordButton::UpdateHasReportToggle() {
  if (UI::Base::Toggle* mark = hasReportToggle.Get()) mark->SetIsOn(HaveReport());
  // Runs on each call, even when no flag has changed, for example on every press of the row.
  if (onChange) onChange();
}

void ReportWordButton::Resize(Engine::Vector2 size, std::function<void()> done) {
  namespace TweenTarget = UI::Animation::TweenTarget;
  RectTransform* rect = RectTransform::Of(GetNode());
  const Engine::WeakRef<RectTransform> target(rect);
  const Engine::WeakRef<ReportWordButton> self(this);
  // Two resizes must not drive the size at once, so the newer one replaces the older.
  resize_.Kill();
  resize_ = Engine::Tweening::To(TweenTarget::Getter(target, &RectTransform::SizeDelta),
                                 TweenTarget::Setter(target, &RectTransform::SetSizeDelta), size, kResizeSeconds);
  resize_.SetUpdate(true).SetLink(this);
  resize_.OnUpdate([self] {
    if (ReportWordButton* row = self.Get(); row != nullptr && row->onResize) row->onResize();
  });
  resize_.OnComplete([self, done = std::move(done)] {
    if (ReportWordButton* row = self.Get()) {
      // Runs before the last onResize, so when a row closes, its reason panel is already inactive
      // as the form lays the rows out for the final size. If the row is gone, none of this runs.
      done();
      row->playingAnimation = false;
      if (row->onResize) row->onResize();
    }
  });
}

void ReportWordButton::Select() {
  if (playingAnimation) return;
  playingAnimation = true;
  if (Engine::Node* open = onSelectObject.Get()) open->SetActive(true);
  Resize(kOpenSize, [] {});
  // The toggles take the stored flags before the handlers are attached, so this refresh does not
  // come back as changes by the player.
  UpdateCheckBoxes();
  AttachHandlers();
}

void ReportWordButton::DeSelect() {
  if (playingAnimation) return;
  playingAnimation = true;
  // The panel stays active until the row has shrunk, so IsOpen is still true during the closing
  // tween. A press in that time goes to DeSelect again, which ignores it because playingAnimation
  // is set.
  const Engine::WeakRef<Engine::Node> open = onSelectObject;
  Resize(kClosedSize, [open] {
    if (Engine::Node* node = open.Get()) node->SetActive(false);
  });
  // Done at once rather than when the tween ends, so a toggle pressed while the row shrinks no
  // longer changes a flag.
  DetachHandlers();
  UpdateHasReportToggle();
}

bool ReportWordButton::IsOpen() const {
  const Engine::Node* open = onSelectObject.Get();
  // Asks for the panel's own active state, so a row under a hidden parent still counts as open.
  return open != nullptr && open->ActiveSelf();
}

void ReportWordButton::OnClick() {
  UpdateHasReportToggle();
  if (IsOpen()) {
    DeSelect();
  } else if (onClick) {
    onClick(this);
  }
}

void ReportWordButton::AttachHandlers() {
  // Makes a repeated call harmless: without it the old ids would be overwritten and their
  // listeners could no longer be removed.
  DetachHandlers();
  using Handler = void (ReportWordButton::*)(bool);
  static constexpr Handler handlers[kReasonCount] = {
      &ReportWordButton::OnOffensiveValueChanged, &ReportWordButton::OnGrammerValueChanged,
      &ReportWordButton::OnWrongValueChanged,     &ReportWordButton::OnUnclearValueChanged,
      &ReportWordButton::OnVeryEasyValueChanged,  &ReportWordButton::OnVeryHatValueChanged,
      &ReportWordButton::OnOtherValueChanged};
  const Engine::WeakRef<ReportWordButton> self(this);
  const int count = std::min<int>(kReasonCount, static_cast<int>(reportCheckBoxes.size()));
  for (int i = 0; i < count; ++i) {
    UI::Base::Toggle* toggle = reportCheckBoxes[static_cast<std::size_t>(i)].toggle.Get();
    if (toggle == nullptr) continue;
    const Handler handler = handlers[i];
    handlerIds_[static_cast<std::size_t>(i)] = toggle->ValueChanged().AddListener([self, handler](bool value) {
      if (ReportWordButton* row = self.Get()) (row->*handler)(value);
    });
  }
}

void ReportWordButton::DetachHandlers() {
  const int count = std::min<int>(kReasonCount, static_cast<int>(reportCheckBoxes.size()));
  for (int i = 0; i < count; ++i) {
    Fenra::UI::Events::ListenerId& id = handlerIds_[static_cast<std::size_t>(i)];
    // An id of 0 marks a box with no listener attached.
    if (id == 0) continue;
    if (UI::Base::Toggle* toggle = reportCheckBoxes[static_cast<std::size_t>(i)].toggle.Get()) {
      toggle->ValueChanged().RemoveListener(id);
    }
    // Cleared even when the toggle is gone, so a second detach finds nothing to do.
    id = 0;
  }
}

void ReportWordButton::OnDestroy() {
  DetachHandlers();
  resize_.Kill();
}

void ReportWordButton::OnOffensiveValueChanged(bool value) {
  offensive = value;
  UpdateHasReportToggle();
}
void ReportWordButton::OnGrammerValueChanged(bool value) {
  grammer = value;
  UpdateHasReportToggle();
}
void ReportWordButton::OnWrongValueChanged(bool value) {
  wrong = value;
  UpdateHasReportToggle();
}
void ReportWordButton::OnUnclearValueChanged(bool value) {
  unclear = value;
  UpdateHasReportToggle();
}
void ReportWordButton::OnVeryEasyValueChanged(bool value) {
  veryEasy = value;
  UpdateHasReportToggle();
}
void ReportWordButton::OnVeryHatValueChanged(bool value) {
  veryHard = value;
  UpdateHasReportToggle();
}
void ReportWordButton::OnOtherValueChanged(bool value) {
  other = value;
  UpdateHasReportToggle();
}

bool ReportWordButton::HaveReport() const {
  return offensive || grammer || wrong || unclear || veryEasy || veryHard || other;
}

std::optional<ReportWordData> ReportWordButton::GetReportWordData() const {
  // Offensive, unclear and other do not count here: a row with only "unclear" set has a report by
  // HaveReport but returns nothing from this method. ReportedReasons does list it.
  if (!grammer && !wrong && !veryEasy && !veryHard) return std::nullopt;
  return ReportWordData{word, grammer, wrong, veryEasy, veryHard};
}

// Walks the flags in index order, so wrong and other set give "wrong", "other", whichever was
// ticked first.
std::vector<std::string> ReportWordButton::ReportedReasons() const {
  std::vector<std::string> reasons;
  for (int i = 0; i < kReasonCount; ++i) {
    if (Flag(i)) reasons.emplace_back(ReasonNames()[static_cast<std::size_t>(i)]);
  }
  return reasons;
}

}  // namespace Fenra
