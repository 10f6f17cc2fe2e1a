#include "game/core/developer_mode.h"

namespace Fenra {
namespace {

bool g_on = false;

}  // namespace

bool DeveloperMode::IsOn() { return g_on; }

void DeveloperMode::Set(bool on) { g_on = on; }

}  // namespace Fenra
