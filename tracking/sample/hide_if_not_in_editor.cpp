/*
 * Switches its own node off once, on waking; nothing here undoes a later activation.
 */
#include "tracking/sample/hide_if_not_in_editor.h"

#include "engine/node.h"

namespace FenraStudio::FenraTrackingSystem::Sample {

void HideIfNotInEditor::Awake() { GetNode()->SetActive(false); }

}  // namespace FenraStudio::FenraTrackingSystem::Sample
