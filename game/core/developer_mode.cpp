/*
 * Keeps one process-wide flag without locking, so threads must not race on it.
 */
#include "game/core/developer_mode.h"

namespace Fenra {
namespace {

bool g_developerMode = false;

}  // namespace

bool DeveloperMode() { return g_developerMode; }

void SetDeveloperMode(bool on) { g_developerMode = on; }

}  // namespace Fenra
