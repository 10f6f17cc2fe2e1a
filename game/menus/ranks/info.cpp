/*
 * Fills the ranks info panel from the data store and the player's popularity count. Show registers
 * Hide for the back key, starts the panel's show animation without waiting for it and redraws the
 * rows at once; Hide undoes the registration with an equal BackAction.
 */
#include "game/menus/ranks/info.h"

#include "engine/node.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/menus/ranks/ranks_text.h"
#include "game/ui/back_action.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <cstddef>

namespace Fenra::UI::Modules::Ranks::Info {
namespace {

// Null both for an index past the list and for a reference whose object is gone, so callers need
// one check.
template <class T>
T* At(const std::vector<Engine::WeakRef<T>>& list, std::size_t i) {
  return i < list.size() ? list[i].Get() : nullptr;
}

}  // namespace

void Info::Show() {
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &Info::Hide));
  }
  if (UIElement* element = uiElement.Get()) StartTask(element->Show());
  Initialize();
}

void Info::Hide() {
  if (UIElement* element = uiElement.Get()) StartTask(element->Hide());
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &Info::Hide));
  }
}

void Info::Initialize() {
  // All markers go off first, since the loop below only switches them on.
  for (const auto& entry : handles) {
    if (Engine::Node* handle = entry.Get()) handle->SetActive(false);
  }
  const Database::Database* database = Database::Database::Instance();
  if (database == nullptr) return Guard::Fail("Info.Initialize", "there is no data store");
  const int count = Extensions::Database::ExtensionMethods::Count(ItemType::PopularityPoint);
  for (std::size_t i = 0; i < database->rankDatas.size(); ++i) {
    const Classes::RankData& rank = database->rankDatas[i];
    if (Engine::UI::Text* name = At(rankNames, i)) {
      name->SetText(Translated(rank.rankName));
    }
    Engine::UI::Slider* bar = At(sliders, i);
    if (count >= rank.maxScore) {
      if (bar != nullptr) bar->SetValue(1);
      continue;
    }
    if (count < rank.minScore) {
      if (bar != nullptr) bar->SetValue(0);
      continue;
    }
    // Here minScore <= count < maxScore, so the divisor is above zero. With a rank from 100 to 300
    // and a count of 150 the bar gets 50 / 200 = 0.25; dividing as integers would give 0.
    if (bar != nullptr) {
      bar->SetValue(static_cast<float>(static_cast<double>(count - rank.minScore) /
                                       static_cast<double>(rank.maxScore - rank.minScore)));
    }
    if (Engine::Node* handle = At(handles, i)) handle->SetActive(true);
  }
}

}  // namespace Fenra::UI::Modules::Ranks::Info
