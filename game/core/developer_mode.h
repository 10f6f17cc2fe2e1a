#pragma once

namespace Fenra {

// Whether the developer shortcuts are on (the "developerMode" setting, off by default). Reads false
// until the application sets it from its settings at start-up.
bool DeveloperMode();
void SetDeveloperMode(bool on);

}  // namespace Fenra
