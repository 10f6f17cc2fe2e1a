#include "game/menus/profile/profile_canvas.h"

namespace Fenra {

void ProfileCanvas::Show() {}

void ProfileCanvas::Hide() {}

}  // namespace Fenra
