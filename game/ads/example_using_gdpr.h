#pragma once

#include "engine/component.h"

namespace FenraStudio::FenraLibs::Gdpr::Examples {

// The region consent panel's example buttons: show the panel (or go on when it was passed) and
// forget that it was passed.
class ExampleUsingGdpr : public Engine::Component {
 public:
  void ShowGdprPanel_Clicked();
  void ResetGdprSave_Clicked();
};

}  // namespace FenraStudio::FenraLibs::Gdpr::Examples
